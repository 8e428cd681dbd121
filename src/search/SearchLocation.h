#pragma once

#include <QElapsedTimer>
#include <QModelIndex>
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
// label, the file list and the drive box.
//
// The chosen directory is kept as the file system's bytes. The tree shows only names that are
// valid UTF-8; for a directory below one that is not, it shows the nearest ancestor it can.
class SearchLocation : public QObject {
    Q_OBJECT

public:
    // A volume of the drive box: its mount point and the text shown for it.
    struct Drive {
        QString root;
        QString caption;
    };
    // The mounted volumes worth searching, "/" first.
    static std::vector<Drive> mountedDrives();

    SearchLocation(QComboBox* drives, QTreeView* directories, QLabel* directoryLabel,
        QListWidget* files, std::function<void()> directoryChanged,
        const std::vector<Drive>& volumes = mountedDrives());

    // An absolute path without a trailing "/" (except "/" itself), as bytes.
    std::string directoryPath() const { return currentDirectory; }
    // The same for display; lossy where the path is not valid UTF-8.
    QString directory() const;
    // False, with nothing changed, when the path names no directory.
    bool selectDirectory(const std::string& path);
    bool selectDirectory(const QString& path);
    void setFileMasks(const std::string& maskText);
    void refreshDirectoryLabel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillDrives(const std::vector<Drive>& volumes);
    int driveIndexFor(const std::string& path) const;
    QModelIndex shownIndexFor(const std::string& path) const;
    void driveChosen(int index);
    void treeMoved(const QModelIndex& current);
    void directoryChosen(const std::string& path);
    void keepVanishedDirectory();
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
    std::string currentDirectory;
    std::vector<std::string> masks;
    std::map<QString, std::string> lastDirectoryOnDrive;
    // Set while the tree moves its selection on its own: when rows vanish under it, or when it
    // shows an ancestor of a directory it cannot show.
    bool ignoreTreeMoves = false;
};
