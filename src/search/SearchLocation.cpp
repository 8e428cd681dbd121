#include "search/SearchLocation.h"

#include "engine/MaskList.h"
#include "engine/MaskMatcher.h"
#include "engine/VolumeFilter.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace {

QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

bool isInside(const QString& path, const QString& root)
{
    if (root == QLatin1String("/"))
        return true;
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

} // namespace

SearchLocation::SearchLocation(QComboBox* drives, QTreeView* directories, QLabel* directoryLabel,
    QListWidget* files, std::function<void()> directoryChanged)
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
    directories->setModel(model);
    directories->setIndentation(12);
    directories->header()->setStretchLastSection(false);
    directories->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    for (int column = 1; column < model->columnCount(); ++column)
        directories->hideColumn(column);
    directories->setHeaderHidden(true);
    fillDrives();

    connect(directories->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& current) {
            if (current.isValid())
                directoryChosen(model->filePath(current));
        });
    connect(drives, &QComboBox::activated, this, &SearchLocation::driveChosen);
    directories->installEventFilter(this);
    // The tree fills in the background; keep the chosen directory in view as its parents load.
    // The tree fills and sorts in the background, moving rows under a scrolled view: while a
    // newly chosen directory's parents load, bring it back into view after each change.
    keepInView->setSingleShot(true);
    keepInView->setInterval(20);
    connect(keepInView, &QTimer::timeout, this, &SearchLocation::showCurrentDirectory);
    const auto followChanges = [this] {
        if (sinceChosen.isValid() && sinceChosen.elapsed() < FollowMilliseconds)
            keepInView->start();
    };
    connect(model, &QAbstractItemModel::rowsInserted, this, followChanges);
    connect(model, &QAbstractItemModel::layoutChanged, this, followChanges);
    connect(model, &QFileSystemModel::directoryLoaded, this, followChanges);

    if (!selectDirectory(QDir::currentPath()))
        selectDirectory(QStringLiteral("/"));
}

void SearchLocation::fillDrives()
{
    std::vector<MountedVolume> mounted;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid())
            mounted.push_back({volume.rootPath().toStdString(), volume.device().toStdString(),
                volume.fileSystemType().toStdString(), volume.displayName().toStdString()});
    }
    for (const MountedVolume& volume : driveVolumes(mounted)) {
        const QString root = QString::fromStdString(volume.rootPath);
        const QString name = QString::fromStdString(volume.displayName);
        drives->addItem(name.isEmpty() || name == root ? root : root + QStringLiteral("  [") + name + QLatin1Char(']'), root);
    }
}

int SearchLocation::driveIndexFor(const QString& path) const
{
    int best = 0;
    qsizetype bestLength = -1;
    for (int i = 0; i < drives->count(); ++i) {
        const QString root = drives->itemData(i).toString();
        if (isInside(path, root) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    return best;
}

bool SearchLocation::selectDirectory(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir() || !info.isAbsolute())
        return false;
    const QString directory = withoutTrailingSlash(QDir::cleanPath(info.absoluteFilePath()));
    const QModelIndex index = model->index(directory);
    if (!index.isValid())
        return false;
    {
        const QSignalBlocker blocker(drives);
        drives->setCurrentIndex(driveIndexFor(directory));
    }
    directories->setCurrentIndex(index);
    showCurrentDirectory();
    if (currentDirectory != directory)
        directoryChosen(directory);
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
    const QModelIndex current = model->index(currentDirectory);
    for (QModelIndex parent = current.parent(); parent.isValid(); parent = parent.parent())
        directories->expand(parent);
    directories->scrollTo(current, QAbstractItemView::PositionAtCenter);
    const QRect shown = directories->visualRect(current);
    if (shown.left() < 0 || shown.right() > directories->viewport()->width()) {
        QScrollBar* across = directories->horizontalScrollBar();
        across->setValue(across->value() + shown.left() - directories->indentation());
    }
}

void SearchLocation::driveChosen(int index)
{
    const QString root = drives->itemData(index).toString();
    const auto remembered = lastDirectoryOnDrive.find(root);
    if (remembered != lastDirectoryOnDrive.end() && selectDirectory(remembered->second))
        return;
    selectDirectory(root);
}

void SearchLocation::directoryChosen(const QString& path)
{
    sinceChosen.start();
    currentDirectory = withoutTrailingSlash(path);
    lastDirectoryOnDrive[drives->currentData().toString()] = currentDirectory;
    refreshDirectoryLabel();
    fillFileList();
    if (directoryChanged)
        directoryChanged();
}

void SearchLocation::refreshDirectoryLabel()
{
    const int width = std::max(directories->width(), 1);
    directoryLabel->setText(
        directoryLabel->fontMetrics().elidedText(currentDirectory, Qt::ElideMiddle, width));
}

void SearchLocation::setFileMasks(const std::string& maskText)
{
    masks = splitMaskText(maskText);
    fillFileList();
}

void SearchLocation::fillFileList()
{
    std::vector<MaskMatcher> matchers(masks.begin(), masks.end());
    files->clear();
    const QDir directory(currentDirectory);
    const QStringList names = directory.entryList(
        QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    QStringList shown;
    for (const QString& name : names) {
        const QByteArray bytes = QFile::encodeName(name);
        const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        if (std::any_of(matchers.begin(), matchers.end(),
                [&](const MaskMatcher& matcher) { return matcher.matches(view); }))
            shown.append(name);
    }
    files->addItems(shown);
}
