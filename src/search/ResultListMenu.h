#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class MessageBoxes;
class QAction;
class QListView;
class QMenu;
class QPoint;
class QWidget;
class ResultListModel;

// The result list's right-click menu, also on the context-menu key and Shift+F10: the designed
// commands first (the File menu's own items), then what a desktop offers on files: Show Hits
// (once a handler is given), Open with Default Application, Open Containing Folder, Copy Path
// (also Ctrl+C on the list) and Copy Name. It also adds File, Save List As... . Like the designed
// commands, these take only found files and only while the window is idle.
class ResultListMenu : public QObject {
    Q_OBJECT

public:
    struct Controls {
        QListView* ListBox1;
        std::vector<QAction*> designedCommands; // in the File menu's order, Print last
        QMenu* fileMenu;
        QAction* saveListBefore; // Save List As goes in front of it
    };

    ResultListMenu(QWidget& window, Controls controls, ResultListModel& results,
        MessageBoxes& messageBoxes, std::function<bool()> isIdle);

    // Adds "Show Hits" after the designed commands; it calls showHits.
    void setShowHits(std::function<void()> showHits);
    // Asks where Save List As writes, offering the folder first; an empty name cancels. A file
    // dialog unless set.
    std::function<QString(QWidget* parent, const QString& folder)> chooseListFile;
    // The list that follows is of this search's folder.
    void searchStarts(const std::string& folder);

    static constexpr std::size_t MaxOpenedUnasked = 10;

    QMenu* menu() const { return contextMenu; }
    QAction* saveListAction() const { return saveList; }
    // The selected found files in list order.
    std::vector<std::string> selectedPaths() const;
    // Brings the commands' states up to the list's.
    void refresh();
    void popup(const QPoint& globalPosition);

    void copyPath();
    void copyName();
    void openWithDefaultApplication();
    void openContainingFolder();
    void saveListAs();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addCommand(const QString& text, void (ResultListMenu::*command)());
    bool takesEntries() const;
    // Asks first when a command would start more than a few launchers or windows at once.
    bool mayOpen(std::size_t count, const QString& question);
    void sayUnopened(const QString& noun, const std::vector<std::string>& unopened, std::size_t tried);
    void popupAtCurrent();

    QWidget& window;
    Controls controls;
    ResultListModel& results;
    MessageBoxes& boxes;
    std::function<bool()> isIdle;
    QMenu* contextMenu;
    QAction* hitsSeparator;
    QAction* showHits = nullptr;
    std::vector<QAction*> entryCommands; // those that need a selected found file
    QAction* saveList;
    std::string searchFolder;
};
