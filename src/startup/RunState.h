#pragma once
// Whether a search or an output run is under way. Such runs yield to the
// user interface after each day or page; while one runs, nothing may release
// the engine objects, charts or pages it works on, so the windows refuse the
// commands that would (Entry, Exit, closing, switching pages).
#include <QObject>

class QWidget;

class RunState : public QObject {
    Q_OBJECT
public:
    static RunState &instance();
    static bool Active();

    // Keeps a window that is open beside the runs (the colour designers)
    // disabled while one is under way, so nothing it does can change what
    // the run is drawing.
    static void DisableDuringRuns(QWidget *window);

    // Marks a run for the lifetime of the object; runs may nest.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
    };

signals:
    void activeChanged(bool active);

private:
    RunState() = default;
    void enter();
    void leave();
    int m_depth = 0;
};
