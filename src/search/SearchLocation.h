#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QListWidget;
class QTimer;
class QTreeView;

// Keeps the drive box, the directory tree, the hidden directory label and the file list of the
// main window in step, as linked controls do: the drive moves the tree, the tree moves the
// label and the file list.
class SearchLocation : public QObject {
    Q_OBJECT

public:
    SearchLocation(QComboBox* drives, QTreeView* directories, QLabel* directoryLabel,
        QListWidget* files, std::function<void()> directoryChanged);

    // An absolute path without a trailing "/" (except "/" itself).
    QString directory() const { return currentDirectory; }
    // False, with nothing changed, when the path names no directory.
    bool selectDirectory(const QString& path);
    void setFileMasks(const std::string& maskText);
    void refreshDirectoryLabel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillDrives();
    int driveIndexFor(const QString& path) const;
    void driveChosen(int index);
    void directoryChosen(const QString& path);
    void fillFileList();
    void showCurrentDirectory();

    QComboBox* drives;
    QTreeView* directories;
    QLabel* directoryLabel;
    QListWidget* files;
    static constexpr qint64 FollowMilliseconds = 3000;

    QFileSystemModel* model;
    QTimer* keepInView;
    QElapsedTimer sinceChosen;
    std::function<void()> directoryChanged;
    QString currentDirectory;
    std::vector<std::string> masks;
    std::map<QString, QString> lastDirectoryOnDrive;
    bool movingToDrive = false;
};
