#pragma once
// The topic list of a search and its four views on the main window: the
// topic combo (the master), the page bar, the topic tree and the Navigate
// menu. A topic's index is the same in all of them.
#include <QString>

struct TopicItem {
    QString Caption; // combo item, tree node, window caption
    QString Key;     // tree node key, page-bar caption
};

// Fills the lists for the current mode and shows topic 0.
void LoadTopics();
void AddMuhurthaTopics();
// Appends one topic to the combo, the page bar and the tree.
void AddTopic(const TopicItem &Topic);
// Selects a topic through the combo.
void SelectTopic(int Index);
// Hides the page shown and shows the page of a topic; the output runs use it
// to bring each page up before it is output.
void ShowTopic(int Index);
// Loads and shows the page of one topic and sets the window caption.
void ShowTopicPage(int Index);
