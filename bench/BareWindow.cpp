// The floor of the start-up benchmark: the least a Qt 6 program does to show a window like the
// editor's — a main window with the editor's menu bar titles and one form-sized widget — quitting
// on its first paint, exactly as `navlore --quit-on-paint` does.

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaintQuitter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            QTimer::singleShot(0, qApp, [] { QApplication::quit(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_done = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    FirstPaintQuitter quitter;
    app.installEventFilter(&quitter);

    QMainWindow window;
    auto* menus = window.menuBar();
    menus->addMenu(QStringLiteral("파일(&F)"))->addAction(QStringLiteral("백업 폴더 열기"));
    menus->addAction(QStringLiteral("열기(&O)..."));
    menus->addAction(QStringLiteral("저장(&S)..."));
    menus->addMenu(QStringLiteral("타 버전 에디트"))->addAction(QStringLiteral("Tallomar3"));
    menus->addMenu(QStringLiteral("미니게임..."))->addAction(QStringLiteral("Tallomar4"));
    menus->addMenu(QStringLiteral("도움말(&H)"))->addAction(QStringLiteral("Navlore 정보(&A)..."));
    menus->addAction(QStringLiteral("종료(&X)"));

    // The editor's form is 676 x 560 pixels at its template font.
    auto* form = new QWidget(&window);
    form->setFixedSize(676, 560);
    window.setCentralWidget(form);
    window.setWindowTitle(QStringLiteral("Tallomar 에디터"));
    window.show();
    return QApplication::exec();
}
