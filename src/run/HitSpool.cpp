#include "run/HitSpool.h"

#include "base/ReadRetry.h"
#include "scan/HitFinder.h"

#include <algorithm>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// Unlinked from the start, so that nothing is left behind however the program ends; where the
// file system has no O_TMPFILE, a named file unlinked at once.
int openSpoolFile(const std::string& directory)
{
    const int fileHandle = open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fileHandle >= 0)
        return fileHandle;
    std::string pattern = directory + "/rummage-hits-XXXXXX";
    const int named = mkostemp(pattern.data(), O_CLOEXEC);
    if (named >= 0)
        unlink(pattern.c_str());
    return named;
}

} // namespace

// One scanner's side of the spool. A file's record is added once all its lines are formatted;
// its segments' offsets count from the buffer's start until the buffer is written, and from the
// spool file's start after (segments from writtenSegments on are still in the buffer).
class HitSpool::Writer final : public FoundFileHook {
public:
    struct Record {
        std::size_t pathStart; // in paths
        std::size_t pathLength;
        std::size_t firstSegment;
        std::size_t segmentCount;
        std::uint64_t hits;
    };

    // Most found files are small and read whole by the first read; a big one costs a few more.
    static constexpr std::size_t ReadSize = 64 * 1024;

    explicit Writer(HitSpool& spool)
        : spool(spool)
        , finder(ReadSize)
    {
        finder.setSearch(spool.request.text, spool.request.type, spool.request.letterCase);
        finder.setContext(spool.request.contextBefore, spool.request.contextAfter);
    }

    void found(const std::string& fileName, int fileHandle, const std::function<bool()>& keepGoing) override;
    int keptDescriptor() const override { return spool.fileHandle; }
    // False when the buffer could not be written to spoolHandle: then the files it held are
    // dropped, and the writer takes no more.
    bool flush(int spoolHandle);

    std::string_view pathOf(const Record& record) const
    {
        return std::string_view(paths).substr(record.pathStart, record.pathLength);
    }

    std::vector<Record> records;
    std::vector<Segment> segments;

private:
    HitSpool& spool;
    HitFinder finder;
    std::string buffer;
    std::string paths;
    std::size_t writtenSegments = 0;
    bool failed = false;
};

void HitSpool::Writer::found(const std::string& fileName, int fileHandle, const std::function<bool()>& keepGoing)
{
    if (failed || lseek(fileHandle, 0, SEEK_SET) != 0)
        return;
    if (buffer.capacity() < BufferSize)
        buffer.reserve(BufferSize + 4096);
    const std::size_t firstSegment = segments.size();
    std::size_t segmentStart = buffer.size();
    std::uint64_t hits = 0;
    const HitFormat& format = spool.format;
    finder.keepGoing = keepGoing;
    const HitFinder::Result result = finder.findInOpenFile(fileHandle, [&](const HitLine& line) {
        format.append(buffer, fileName, line.number, line.text, line.isContext, line.startsGroup);
        if (!line.isContext)
            ++hits;
        if (buffer.size() < BufferSize)
            return true;
        segments.push_back({static_cast<off_t>(segmentStart), buffer.size() - segmentStart});
        segmentStart = 0;
        return flush(spool.fileHandle);
    });
    finder.keepGoing = nullptr;
    if (result != HitFinder::Result::Done) {
        buffer.resize(segmentStart);
        segments.resize(firstSegment);
        writtenSegments = std::min(writtenSegments, segments.size());
        return;
    }
    if (buffer.size() > segmentStart)
        segments.push_back({static_cast<off_t>(segmentStart), buffer.size() - segmentStart});
    records.push_back({paths.size(), fileName.size(), firstSegment, segments.size() - firstSegment, hits});
    paths.append(fileName);
}

bool HitSpool::Writer::flush(int spoolHandle)
{
    if (buffer.empty() || failed)
        return !failed;
    const off_t base = spool.spoolEnd.fetch_add(static_cast<off_t>(buffer.size()), std::memory_order_relaxed);
    if (spoolHandle < 0 || !writeAllAt(spoolHandle, {buffer.data(), buffer.size()}, base)) {
        failed = true;
        while (!records.empty() && records.back().firstSegment + records.back().segmentCount > writtenSegments)
            records.pop_back();
        buffer.clear();
        buffer.shrink_to_fit();
        return false;
    }
    for (std::size_t i = writtenSegments; i < segments.size(); ++i)
        segments[i].offset += base;
    writtenSegments = segments.size();
    buffer.clear();
    return true;
}

HitSpool::HitSpool(const SearchRequest& request, const HitFormat& format, const std::string& directory)
    : request(request)
    , format(format)
    , fileHandle(openSpoolFile(directory))
{
}

HitSpool::~HitSpool()
{
    if (fileHandle >= 0)
        close(fileHandle);
}

FoundFileHook* HitSpool::newHook()
{
    if (!isOpen())
        return nullptr;
    writers.push_back(std::make_unique<Writer>(*this));
    return writers.back().get();
}

void HitSpool::finish()
{
    std::size_t files = 0;
    for (const std::unique_ptr<Writer>& writer : writers) {
        writer->flush(fileHandle);
        files += writer->records.size();
    }
    index.reserve(files);
    for (const std::unique_ptr<Writer>& writer : writers) {
        for (std::size_t record = 0; record < writer->records.size(); ++record)
            index.try_emplace(writer->pathOf(writer->records[record]), writer.get(), record);
    }
}

std::optional<HitSpool::Spooled> HitSpool::find(std::string_view path) const
{
    const auto it = index.find(path);
    if (it == index.end())
        return std::nullopt;
    const Writer& writer = *it->second.first;
    const Writer::Record& record = writer.records[it->second.second];
    return Spooled{writer.segments.data() + record.firstSegment, record.segmentCount, record.hits};
}
