#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velantor"));
    QApplication::setOrganizationName(QStringLiteral("Velantor"));
    QLabel w(QStringLiteral("Velantor"));
    w.setWindowTitle(QStringLiteral("Velantor"));
    w.resize(400, 200);
    w.show();
    return app.exec();
}
