/*
 * Links a drive box, a directory tree, a label and a file list around one value, currentDirectory.
 * A new directory from the tree, the drive box or a caller ends in directoryChosen, which stores
 * the path, sets the drive box and the label, refills the file list and then calls the owner back.
 * Moves of the tree's selection made by the code itself run under ignoreTreeMoves, so that
 * treeMoved does not take them for a choice. The model loads in the background, so for a short
 * time after a choice its changes restart a timer that scrolls the directory back into view.
 */
#include "search/SearchLocation.h"

#include "base/ResultOrder.h"
#include "files/VolumeFilter.h"
#include "match/MaskList.h"
#include "match/MaskMatcher.h"
#include "widgets/PathText.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStorageInfo>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <filesystem>

#include <dirent.h>
#include <sys/stat.h>

namespace {

// The added "/" keeps siblings apart: "/home/a" is inside "/home", "/home2" is not. The root needs
// its own case, because the general rule would look for paths starting with "//".
bool isInside(const QString& path, const QString& root)
{
    if (root == QLatin1String("/"))
        return true;
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

bool isDirectory(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// "/a/./b//" -> "/a/b"; "/" stays "/".
std::string tidied(const std::string& path)
{
    std::string tidy = std::filesystem::path(path).lexically_normal().string();
    // Normalising turns "/a/b//" into "/a/b/", so the last slash still has to go; the size check
    // keeps "/" from becoming empty.
    while (tidy.size() > 1 && tidy.back() == '/')
        tidy.pop_back();
    return tidy;
}

// "/a/b" gives "/a"; "/a", with its slash at 0, gives "/", and so does a name without a slash.
// Repeated calls therefore end at "/", which the loop in shownIndexFor needs to stop.
std::string parentOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

// Bytes that are not valid UTF-8 do not survive the way to text and back, so a path that comes
// back different cannot be looked up in the tree by its text.
bool isShownExactly(const std::string& path)
{
    return textToPath(pathToText(path)) == path;
}

// The names of the files (anything but directories) in a directory, hidden ones included, read
// as bytes so that names that are not valid UTF-8 are listed too.
std::vector<std::string> fileNamesIn(const std::string& directory)
{
    std::vector<std::string> names;
    // A directory that is gone or unreadable gives an empty list, not an error;
    // keepVanishedDirectory uses this to empty the file list.
    DIR* listing = ::opendir(directory.c_str());
    if (!listing)
        return names;
    // The descriptor belongs to the listing and is closed with it by closedir, so it must not be
    // closed on its own. Names are looked up relative to it, without building full paths.
    const int descriptor = ::dirfd(listing);
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat status {};
        // A link to a directory is a directory here; a dangling link is listed, as a system file.
        if (::fstatat(descriptor, entry->d_name, &status, 0) == 0 && S_ISDIR(status.st_mode))
            continue;
        names.emplace_back(name);
    }
    ::closedir(listing);
    return names;
}

} // namespace

std::vector<SearchLocation::Drive> SearchLocation::mountedDrives()
{
    std::vector<MountedVolume> mounted;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid())
            mounted.push_back({volume.rootPath().toStdString(), volume.device().toStdString(),
                volume.fileSystemType().toStdString(), volume.displayName().toStdString()});
    }
    std::vector<Drive> drives;
    for (const MountedVolume& volume : driveVolumes(mounted)) {
        const QString root = QString::fromStdString(volume.rootPath);
        const QString name = QString::fromStdString(volume.displayName);
        // A volume named "Data" at "/mnt/data" is shown as "/mnt/data  [Data]"; one without a name
        // of its own, or whose name is just its mount point, shows the mount point alone.
        drives.push_back({root, name.isEmpty() || name == root ? root : root + QStringLiteral("  [") + name + QLatin1Char(']')});
    }
    return drives;
}

SearchLocation::SearchLocation(QComboBox* drives, QTreeView* directories, QLabel* directoryLabel,
    QListWidget* files, std::function<void()> directoryChanged, const std::vector<Drive>& volumes)
    : QObject(directories)
    , drives(drives)
    , directories(directories)
    , directoryLabel(directoryLabel)
    , files(files)
    , model(new QFileSystemModel(this))
    , keepInView(new QTimer(this))
    , directoryChanged(std::move(directoryChanged))
{
    model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model->setRootPath(QStringLiteral("/"));
    // When the chosen directory vanishes, the tree moves its selection to a neighbour; that is
    // no choice of the user's. Connected before the view's own handlers, so these run first.
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { ignoreTreeMoves = true; });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] {
        ignoreTreeMoves = false;
        keepVanishedDirectory();
    });
    directories->setModel(model);
    directories->setIndentation(12);
    directories->header()->setStretchLastSection(false);
    directories->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    for (int column = 1; column < model->columnCount(); ++column)
        directories->hideColumn(column);
    directories->setHeaderHidden(true);
    fillDrives(volumes);

    connect(directories->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &SearchLocation::treeMoved);
    // activated is emitted for the user's choices only, so the setCurrentIndex in directoryChosen
    // does not come back here as a drive choice.
    connect(drives, &QComboBox::activated, this, &SearchLocation::driveChosen);
    directories->installEventFilter(this);
    // The tree fills and sorts in the background, moving rows under a scrolled view: while a
    // newly chosen directory's parents load, bring it back into view after each change.
    keepInView->setSingleShot(true);
    keepInView->setInterval(20);
    connect(keepInView, &QTimer::timeout, this, &SearchLocation::showCurrentDirectory);
    // Starting a running timer begins its 20 ms again, so a burst of model changes ends in one
    // scroll. Once FollowMilliseconds have passed since the choice, the user can scroll away
    // without being pulled back.
    const auto followChanges = [this] {
        if (sinceChosen.isValid() && sinceChosen.elapsed() < FollowMilliseconds)
            keepInView->start();
    };
    connect(model, &QAbstractItemModel::rowsInserted, this, followChanges);
    connect(model, &QAbstractItemModel::layoutChanged, this, followChanges);
    connect(model, &QFileSystemModel::directoryLoaded, this, followChanges);

    // This first choice already calls directoryChanged, before the owner has its pointer to the
    // new object, so the callback must not use that pointer. No masks are set yet either: the file
    // list stays empty until setFileMasks.
    if (!selectDirectory(QDir::currentPath()))
        selectDirectory(std::string("/"));
}

void SearchLocation::fillDrives(const std::vector<Drive>& volumes)
{
    for (const Drive& volume : volumes)
        drives->addItem(volume.caption, volume.root);
}

// The longest mount point holding the path wins: for "/mnt/data/x", "/mnt/data" (9) beats "/" (1),
// whatever their order in the box. Without a match the first entry is taken.
int SearchLocation::driveIndexFor(const std::string& path) const
{
    const QString shown = pathToText(path);
    int best = 0;
    qsizetype bestLength = -1;
    for (int i = 0; i < drives->count(); ++i) {
        const QString root = drives->itemData(i).toString();
        if (isInside(shown, root) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    return best;
}

QString SearchLocation::directory() const
{
    return pathToText(currentDirectory);
}

// Climbs from the path to the nearest ancestor the model has an index for. If only "b" in "/a/b/c"
// is not valid UTF-8, "/a/b/c" and "/a/b" are passed over and the index of "/a" is returned.
QModelIndex SearchLocation::shownIndexFor(const std::string& path) const
{
    for (std::string shown = path;; shown = parentOf(shown)) {
        if (isShownExactly(shown)) {
            const QModelIndex index = model->index(pathToText(shown));
            if (index.isValid() || shown == "/")
                return index;
        }
        if (shown == "/")
            return {};
    }
}

bool SearchLocation::selectDirectory(const QString& path)
{
    return selectDirectory(textToPath(path));
}

bool SearchLocation::selectDirectory(const std::string& path)
{
    if (path.empty() || path.front() != '/' || !isDirectory(path))
        return false;
    const std::string directory = tidied(path);
    const QModelIndex index = shownIndexFor(directory);
    if (!index.isValid())
        return false;
    {
        // The index may be that of an ancestor; treeMoved would record the ancestor as the chosen
        // directory. The real path is passed to directoryChosen below instead.
        const QScopedValueRollback ownMove(ignoreTreeMoves, true);
        directories->setCurrentIndex(index);
    }
    // Choosing the same directory again neither refills the file list nor calls the owner, but it
    // is still scrolled into view.
    if (currentDirectory != directory)
        directoryChosen(directory);
    showCurrentDirectory();
    return true;
}

bool SearchLocation::eventFilter(QObject* watched, QEvent* event)
{
    // A hidden tree cannot scroll; bring the directory into view once the window shows.
    if (watched == directories && event->type() == QEvent::Show)
        keepInView->start();
    return false;
}

void SearchLocation::showCurrentDirectory()
{
    const QModelIndex current = shownIndexFor(currentDirectory);
    if (!current.isValid())
        return;
    // Expanding a parent can make the model load it, and the signals of that loading start
    // keepInView again through followChanges.
    for (QModelIndex parent = current.parent(); parent.isValid(); parent = parent.parent())
        directories->expand(parent);
    directories->scrollTo(current, QAbstractItemView::PositionAtCenter);
    const QRect shown = directories->visualRect(current);
    // visualRect is relative to the viewport, so the bar's value is added: with the bar at 0, an
    // item at 300 and an indentation of 12, the bar goes to 288 and the item stands 12 pixels from
    // the left edge.
    if (shown.left() < 0 || shown.right() > directories->viewport()->width()) {
        QScrollBar* across = directories->horizontalScrollBar();
        across->setValue(across->value() + shown.left() - directories->indentation());
    }
}

void SearchLocation::driveChosen(int index)
{
    const QString root = drives->itemData(index).toString();
    const auto remembered = lastDirectoryOnDrive.find(root);
    // The remembered directory may have been removed since; selectDirectory then returns false and
    // the drive's root is taken.
    if (remembered != lastDirectoryOnDrive.end() && selectDirectory(remembered->second))
        return;
    selectDirectory(root);
}

void SearchLocation::treeMoved(const QModelIndex& current)
{
    if (ignoreTreeMoves || !current.isValid())
        return;
    directoryChosen(textToPath(model->filePath(current)));
}

void SearchLocation::directoryChosen(const std::string& path)
{
    sinceChosen.start();
    currentDirectory = tidied(path);
    // The drive has to be set before the next line, which uses the box's current entry as the key
    // under which the directory is remembered.
    drives->setCurrentIndex(driveIndexFor(currentDirectory));
    lastDirectoryOnDrive[drives->currentData().toString()] = currentDirectory;
    // The label and the file list are brought up to date before the callback, as the owner may
    // read them there.
    refreshDirectoryLabel();
    fillFileList();
    if (directoryChanged)
        directoryChanged();
}

void SearchLocation::keepVanishedDirectory()
{
    // The chosen directory stays chosen, so that a search from it says it is gone; the tree
    // shows no other directory as chosen.
    if (currentDirectory.empty() || isDirectory(currentDirectory))
        return;
    // Rows can vanish anywhere in the tree, so this point is reached only when the chosen
    // directory itself is gone. Clearing moves the current index as well, which must not count as
    // a choice.
    const QScopedValueRollback ownMove(ignoreTreeMoves, true);
    directories->selectionModel()->clear();
    fillFileList();
}

void SearchLocation::refreshDirectoryLabel()
{
    // The text is cut to the tree's width in the label's font, so this must run again when the
    // font changes.
    const int width = std::max(directories->width(), 1);
    directoryLabel->setText(
        directoryLabel->fontMetrics().elidedText(directory(), Qt::ElideMiddle, width));
}

// Calling this with the same masks also rereads the directory, which is how the list is refreshed
// after files were deleted.
void SearchLocation::setFileMasks(const std::string& maskText)
{
    masks = splitMaskText(maskText);
    fillFileList();
}

void SearchLocation::fillFileList()
{
    // A name stays when at least one mask matches it; with no masks at all, none does and the list
    // is empty.
    const std::vector<MaskMatcher> matchers(masks.begin(), masks.end());
    std::vector<std::string> names = fileNamesIn(currentDirectory);
    std::erase_if(names, [&](const std::string& name) {
        return std::none_of(matchers.begin(), matchers.end(),
            [&](const MaskMatcher& matcher) { return matcher.matches(name); });
    });
    std::sort(names.begin(), names.end(), resultPrecedes);
    files->clear();
    QStringList shown;
    for (const std::string& name : names)
        shown.append(pathToText(name));
    files->addItems(shown);
}
