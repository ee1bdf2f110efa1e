/*
 * Keeps solved endgame classes on disk, one file a class: a fixed header, then one or two
 * little-endian bytes an entry. Writing goes to a temporary name and a rename puts the whole file
 * in place, so a reader by name finds the old table or the new one. Reading checks the header
 * against the key, then the checksum over all values, unless a small note beside the table says
 * this very file passed before. The writer and the checks share the byte offsets and the order of
 * summing, so a change to one must be made in the others.
 */
#include "tablefile.h"

#include "hash.h"

#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <signal.h>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mlyn {

namespace {

constexpr std::array<char, 8> Magic{'M', 'L', 'Y', 'N', 'E', 'N', 'D', 'G'};
constexpr std::array<char, 8> NoteMagic{'M', 'L', 'Y', 'N', 'N', 'O', 'T', 'E'};
// foreignHeader refuses a file with another number here, so a change of layout needs a new number,
// or old files would be misread.
constexpr std::uint32_t Format = 2;
// Eight bytes of magic and five fields of eight: 8 + 5 * 8 = 48.
constexpr std::size_t NoteBytes = 48;
constexpr bool LittleEndian = std::endian::native == std::endian::little;

// Owns one descriptor and cannot be copied, so nothing is closed twice. A negative number is
// allowed, so the result of a failed open can be handed in and tested afterwards.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    // Gives the number up before closing, so the destructor does not close it again even if this
    // fails. The result matters after writing, since some file systems report a write error only
    // at the close.
    int close() { return ::close(std::exchange(m_fd, -1)); }

private:
    int m_fd;
};

// The result is false in every case, so a caller can set the message and fail in one statement. A
// null `out` drops the message.
bool say(std::string* out, std::string text)
{
    if (out != nullptr)
        *out = std::move(text);
    return false;
}

// The error is a parameter because errno must be taken right after the call that failed, before
// another call changes it.
std::string failure(const char* what, const std::filesystem::path& path, int error)
{
    return std::string(what) + " " + path.string() + ": " + std::generic_category().message(error);
}

// The little-endian number in the n bytes at p.
std::uint64_t load(const std::byte* p, int n)
{
    std::uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | std::to_integer<std::uint64_t>(p[i]);
    return v;
}

// Lowest byte first: 0x1234 in two bytes becomes 34 12. Bits above n bytes are dropped without
// notice, so the caller must know that the value fits.
void store(std::byte* p, std::uint64_t v, int n)
{
    for (int i = 0; i < n; ++i, v >>= 8)
        p[i] = static_cast<std::byte>(v);
}

// Must give the same number on every machine, or a table's checksum would fail elsewhere. The
// memcpy allows any alignment of p.
std::uint64_t word(const std::byte* p)
{
    if constexpr (LittleEndian) {
        std::uint64_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    return load(p, 8);
}

// Eight bytes a step, since a first check sums millions of values. Each step is a bijection of
// the running sum and of the word, so a change within one word always changes the sum. Fed in
// parts, each a multiple of eight bytes but the last.
class Checksum {
public:
    // Starts from the number of bytes to come, because the last word is filled up with zeros: a
    // tail of three bytes and the same tail with a zero byte after it make equal words, and only
    // the size tells them apart.
    explicit Checksum(std::uint64_t size) : m_h(size) {}
    void add(std::span<const std::byte> bytes)
    {
        std::size_t i = 0;
        for (; i + 8 <= bytes.size(); i += 8)
            step(word(bytes.data() + i));
        if (i < bytes.size()) {
            std::array<std::byte, 8> last{};
            std::memcpy(last.data(), bytes.data() + i, bytes.size() - i);
            step(word(last.data()));
        }
    }
    std::uint64_t value() const { return mix(m_h); }

private:
    // The multiplier must stay odd: multiplying by an even number modulo 2^64 would lose the top
    // bit and the step would no longer be a bijection.
    void step(std::uint64_t w) { m_h = std::rotl((m_h ^ w) * 0x9fb21c651e98df25ULL, 29); }
    std::uint64_t m_h;
};

// The checksum covers the header too, but for the checksum itself at its end.
constexpr std::size_t Summed = TableHeaderBytes - 8;

std::uint64_t checksumOf(std::span<const std::byte> header, std::span<const std::byte> values)
{
    // writeTable sums the same bytes in the same order, in parts as it writes them; both must give
    // one result.
    Checksum sum(Summed + values.size());
    sum.add(header.first(Summed));
    sum.add(values);
    return sum.value();
}

// A key no file can hold: its stones do not fit the header, or its values not in memory.
bool unfit(const TableKey& key)
{
    // The stones have two bytes each in the header. The quarter leaves room for two bytes an entry
    // and the header without overflow in tableBytes.
    return key.blue < 0 || key.blue > 0xffff || key.red < 0 || key.red > 0xffff ||
           key.entries > std::numeric_limits<std::size_t>::max() / 4;
}

// Expects a key that unfit has passed, as store would cut larger stones. Bytes 22 and 23 stay zero
// from the initialiser, and foreignHeader insists on that.
std::array<std::byte, TableHeaderBytes> headerOf(const TableKey& key, int width, std::uint8_t flags,
                                                 std::uint64_t checksum)
{
    std::array<std::byte, TableHeaderBytes> h{};
    std::memcpy(h.data(), Magic.data(), Magic.size());
    store(h.data() + 8, Format, 4);
    store(h.data() + 12, key.version, 4);
    store(h.data() + 16, static_cast<std::uint64_t>(key.blue), 2);
    store(h.data() + 18, static_cast<std::uint64_t>(key.red), 2);
    store(h.data() + 20, static_cast<std::uint64_t>(width), 1);
    store(h.data() + 21, flags, 1);
    store(h.data() + 24, key.shape, 8);
    store(h.data() + 32, key.entries, 8);
    // The last eight bytes of the header: writeTable fills the same place at offset Summed, so the
    // two offsets must stay equal.
    store(h.data() + 40, checksum, 8);
    return h;
}

int widthOf(std::span<const std::byte> header)
{
    return static_cast<int>(load(header.data() + 20, 1));
}
std::uint8_t flagsOf(std::span<const std::byte> header)
{
    return static_cast<std::uint8_t>(load(header.data() + 21, 1));
}
std::uint64_t checksumIn(std::span<const std::byte> header) { return load(header.data() + 40, 8); }

// Why the file that starts with these bytes is not the key's table, or null. The size is
// checked after the header, so that a foreign file is called foreign rather than cut short.
const char* foreignHeader(std::span<const std::byte> header, std::uint64_t fileSize,
                          const TableKey& key)
{
    const std::byte* p = header.data();
    // Comes before every load below, which would otherwise read past the end of a short header.
    if (header.size() < TableHeaderBytes)
        return "the file is shorter than a header";
    if (std::memcmp(p, Magic.data(), Magic.size()) != 0)
        return "not an endgame table";
    // The fields after this one are where the code looks for them only in this format, so it is
    // tested before them.
    if (load(p + 8, 4) != Format)
        return "a table of another format";
    if (load(p + 12, 4) != key.version)
        return "a table of another version";
    if (load(p + 24, 8) != key.shape)
        return "a table of another board";
    if (load(p + 16, 2) != static_cast<std::uint64_t>(key.blue) ||
        load(p + 18, 2) != static_cast<std::uint64_t>(key.red))
        return "a table of another class";
    if (load(p + 32, 8) != key.entries)
        return "a table of another size";
    const int width = widthOf(header);
    if ((width != 1 && width != 2) || load(p + 22, 2) != 0)
        return "a header out of order";
    // Cannot overflow, as both callers test the key with unfit first and the width is 1 or 2 by
    // now. 1000 entries of width 2 need the header and 2000 bytes, neither more nor less.
    const std::uint64_t size = tableBytes(key.entries, width);
    if (fileSize < size)
        return "the file is cut short";
    if (fileSize > size)
        return "the file runs on past its values";
    return nullptr;
}

// Why the values after a header that foreignHeader passed are not to be trusted, or null.
const char* faultyValues(std::span<const std::byte> header, std::span<const std::byte> values)
{
    if (checksumIn(header) != checksumOf(header, values))
        return "the values do not match their checksum";
    if (widthOf(header) == 2) {
        // The size is even here, since foreignHeader matched it to two bytes an entry, so the load
        // of two bytes stays inside.
        for (std::size_t i = 0; i < values.size(); i += 2) {
            if (load(values.data() + i, 2) > MostStored)
                return "a value out of range";
        }
    }
    return nullptr;
}

// Fewer bytes than asked at the end of the file; -1 with errno on an error.
long long readFully(int fd, std::span<std::byte> into)
{
    std::size_t done = 0;
    while (done < into.size()) {
        // One call asks for at most 2^30 bytes and may return fewer; the loop goes on from where
        // it stopped.
        const ssize_t n =
            ::read(fd, into.data() + done, std::min<std::size_t>(into.size() - done, 1 << 30));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long long>(done);
}

bool writeFully(int fd, std::span<const std::byte> bytes)
{
    while (!bytes.empty()) {
        // A short write goes on with the bytes not yet taken. A result of zero counts as failure,
        // so the loop cannot spin without progress.
        const ssize_t n = ::write(fd, bytes.data(), std::min<std::size_t>(bytes.size(), 1 << 30));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

// A temporary of this process's own beside `target`, open for writing, or -1 with errno set: two
// writers of one table may meet, and a temporary that a dead process of the same number left
// behind only moves this one to the next name.
int createTemporary(const std::filesystem::path& target, std::filesystem::path& temporary)
{
    // Shared by all threads of the process, so two of them writing the same table get different
    // names.
    static std::atomic<unsigned> made{0};
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temporary = target;
        temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(made++);
        // O_EXCL makes an existing name fail with EEXIST instead of opening a file another writer
        // may be filling. Any other error would meet the next name too, so it ends the loop.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    return fd;
}

std::int64_t nanosecondsOf(const timespec& t)
{
    return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

// The note's own temporary ends in .checked.tmp-PID-N, which writerOf also recognises, so
// removeStaleTemporaries clears those as well.
std::filesystem::path notePath(const std::filesystem::path& table)
{
    std::filesystem::path note = table;
    note += ".checked";
    return note;
}

// Ties the checksum to one file by device, inode, size and time of change. If any of them differs,
// the bytes differ and the table is checked in full again.
std::array<std::byte, NoteBytes> noteOf(const struct stat& st, std::uint64_t checksum)
{
    std::array<std::byte, NoteBytes> n{};
    std::memcpy(n.data(), NoteMagic.data(), NoteMagic.size());
    store(n.data() + 8, static_cast<std::uint64_t>(st.st_dev), 8);
    store(n.data() + 16, static_cast<std::uint64_t>(st.st_ino), 8);
    store(n.data() + 24, static_cast<std::uint64_t>(st.st_size), 8);
    store(n.data() + 32, static_cast<std::uint64_t>(nanosecondsOf(st.st_mtim)), 8);
    store(n.data() + 40, checksum, 8);
    return n;
}

// Whether the note beside the table vouches for the file of `st` with this checksum.
bool noted(const std::filesystem::path& table, const struct stat& st, std::uint64_t checksum)
{
    FileDescriptor file(::open(notePath(table).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat own {};
    if (file.get() < 0 || ::fstat(file.get(), &own) != 0 || !S_ISREG(own.st_mode))
        return false;
    // One byte more than a note, so that a longer file reads as 49 bytes and is refused.
    std::array<std::byte, NoteBytes + 1> bytes;
    return readFully(file.get(), bytes) == NoteBytes &&
           std::memcmp(bytes.data(), noteOf(st, checksum).data(), NoteBytes) == 0;
}

// Notes the checked file of `st`, when it has been left alone long enough; a note that cannot be
// written only costs another check next time.
void note(const std::filesystem::path& table, const struct stat& st, std::uint64_t checksum)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // File times can move in coarse steps, so a write just after the check might leave the same
    // time and the note would vouch for changed values. A time in the future gives a negative age
    // and is not noted either.
    if (nanosecondsOf(now) - nanosecondsOf(st.st_mtim) <
        std::chrono::nanoseconds(NoteAfter).count())
        return;
    const std::filesystem::path target = notePath(table);
    std::filesystem::path temporary;
    FileDescriptor file(createTemporary(target, temporary));
    if (file.get() < 0)
        return;
    // The steps stop at the first failure. If the write fails, the descriptor is left to the
    // destructor, and the temporary is removed below.
    const bool done = writeFully(file.get(), noteOf(st, checksum)) && file.close() == 0 &&
                      ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!done)
        ::unlink(temporary.c_str());
}

bool running(long pid)
{
    // kill takes zero and negative numbers as groups of processes, and a larger number would not
    // survive the cast to pid_t.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    // Signal 0 sends nothing and only tests for the process. EPERM means that it exists but
    // belongs to another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The process number in a temporary's name, NAME.tmp-PID-N, or -1 for another name.
long writerOf(const std::string& name)
{
    const std::size_t at = name.rfind(".tmp-");
    if (at == std::string::npos)
        return -1;
    const char* first = name.data() + at + 5;
    const char* last = name.data() + name.size();
    long pid = -1;
    unsigned long n = 0;
    // A name ending in .tmp-1234-0 gives 1234; .tmp-1234 lacks the second dash and .tmp-1234-0x
    // has text left over, so both give -1.
    const auto [dash, e1] = std::from_chars(first, last, pid);
    if (e1 != std::errc() || dash == last || *dash != '-')
        return -1;
    const auto [end, e2] = std::from_chars(dash + 1, last, n);
    return e2 == std::errc() && end == last ? pid : -1;
}

} // namespace

std::uint64_t tableBytes(std::uint64_t entries, int width)
{
    return TableHeaderBytes + static_cast<std::uint64_t>(width) * entries;
}

MappedTable::~MappedTable() { release(); }

MappedTable::MappedTable(MappedTable&& other) noexcept { *this = std::move(other); }

MappedTable& MappedTable::operator=(MappedTable&& other) noexcept
{
    // A move to itself must do nothing, as release would unmap the very table being kept.
    if (this != &other) {
        release();
        // The other object is left with a null map, so only one of the two ever unmaps it.
        m_map = std::exchange(other.m_map, nullptr);
        m_length = std::exchange(other.m_length, 0);
        m_values = std::exchange(other.m_values, nullptr);
        m_entries = std::exchange(other.m_entries, 0);
        m_width = std::exchange(other.m_width, 0);
        m_flags = std::exchange(other.m_flags, 0);
    }
    return *this;
}

// A null m_map marks an object that owns nothing, so a second call does no harm.
void MappedTable::release()
{
    if (m_map != nullptr)
        ::munmap(m_map, m_length);
    m_map = nullptr;
    m_values = nullptr;
}

// A relative path counts as unset: with XDG_CACHE_HOME=cache and HOME=/srv/game the result is
// /srv/game/.cache/mlyn. When neither is absolute the path is empty, which writeTable and mapTable
// refuse.
std::filesystem::path endgameCacheFolder()
{
    const auto absolute = [](const char* name) {
        const char* value = std::getenv(name);
        std::filesystem::path path = value != nullptr ? value : "";
        return path.is_absolute() ? path : std::filesystem::path();
    };
    if (const auto cache = absolute("XDG_CACHE_HOME"); !cache.empty())
        return cache / "mlyn";
    if (const auto home = absolute("HOME"); !home.empty())
        return home / ".cache" / "mlyn";
    return {};
}

// The version is not in the name, so a table of a new version replaces the old one. The longest
// name, with two ints of eleven characters, has 52 and fits the buffer.
std::string tableFileName(const TableKey& key)
{
    char name[64];
    std::snprintf(name, sizeof name, "endgame-%dv%d-%016llx.tbl", key.blue, key.red,
                  static_cast<unsigned long long>(key.shape));
    return name;
}

bool writeTable(const std::filesystem::path& folder, const TableKey& key,
                std::span<const Code> codes, std::uint8_t flags, std::string* error)
{
    if (unfit(key) || codes.size() != key.entries)
        return say(error, "the values do not fit the table's key");
    if (folder.empty())
        return say(error, "no folder to keep the endgame tables in");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return say(error, "cannot create " + folder.string() + ": " + ec.message());

    const std::filesystem::path target = folder / tableFileName(key);
    std::filesystem::path temporary;
    const int fd = createTemporary(target, temporary);
    if (fd < 0)
        return say(error, failure("cannot create", temporary, errno));
    FileDescriptor file(fd);

    std::uint16_t most = 0;
    for (const Code c : codes)
        most = std::max(most, storedOf(c));
    // The largest value sets the width for the whole file: 255 still fits one byte, 256 makes
    // every entry two. An empty table has width 1.
    const int width = most <= 0xff ? 1 : 2;
    // The header goes first, once the checksum of the values is known.
    std::vector<std::byte> buffer(std::size_t{1} << 20);
    const char* step = "cannot write";
    bool done = ::lseek(file.get(), TableHeaderBytes, SEEK_SET) == off_t(TableHeaderBytes);
    auto header = headerOf(key, width, flags, 0);
    Checksum sum(Summed + static_cast<std::uint64_t>(width) * codes.size());
    // Width and flags are summed here, so the header must not change afterwards except for its
    // checksum.
    sum.add(std::span(header).first(Summed));
    for (std::size_t i = 0; done && i < codes.size();) {
        // At most 524288 codes a round, whichever the width. That makes every part but the last a
        // multiple of eight bytes, as Checksum requires; another buffer size must keep this.
        const std::size_t n = std::min(codes.size() - i, buffer.size() / 2);
        for (std::size_t k = 0; k < n; ++k)
            store(buffer.data() + width * k, storedOf(codes[i + k]), width);
        const auto part = std::span(buffer).first(width * n);
        sum.add(part);
        done = writeFully(file.get(), part);
        i += n;
    }
    if (done) {
        store(header.data() + Summed, sum.value(), 8);
        done = ::lseek(file.get(), 0, SEEK_SET) == 0 && writeFully(file.get(), header);
    }
    if (done) {
        step = "cannot sync";
        // Must come before the rename, or a crash could leave the table's name on a file whose
        // values never reached the disk.
        done = ::fsync(file.get()) == 0;
    }
    if (done) {
        step = "cannot close";
        done = file.close() == 0;
    }
    if (done) {
        step = "cannot rename";
        done = ::rename(temporary.c_str(), target.c_str()) == 0;
    }
    if (!done) {
        // Saved first, because unlink may overwrite errno.
        const int cause = errno;
        ::unlink(temporary.c_str());
        return say(error, failure(step, temporary, cause));
    }
    // The new name lasts a crash only once the folder is synced too.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // By now the table is in place under its name, so false here means only that it may not
    // outlast a crash.
    if (dir.get() < 0 || ::fsync(dir.get()) != 0)
        return say(error, failure("cannot sync", folder, errno));
    return true;
}

bool parseTable(std::span<const std::byte> bytes, const TableKey& key, std::span<Code> codes,
                std::uint8_t& flags, std::string* why)
{
    // `codes` must already have key.entries places. It and `flags` are left untouched unless every
    // check passes.
    if (unfit(key) || codes.size() != key.entries)
        return say(why, "the values do not fit the table's key");
    if (const char* fault = foreignHeader(bytes, bytes.size(), key))
        return say(why, fault);
    const auto header = bytes.first(TableHeaderBytes);
    bytes = bytes.subspan(TableHeaderBytes);
    if (const char* fault = faultyValues(header, bytes))
        return say(why, fault);
    const int width = widthOf(header);
    for (std::size_t i = 0; i < codes.size(); ++i)
        codes[i] = codeOfStored(static_cast<std::uint16_t>(load(bytes.data() + width * i, width)));
    flags = flagsOf(header);
    return true;
}

MappedTable mapTable(const std::filesystem::path& folder, const TableKey& key, std::string* why)
{
    const std::filesystem::path path = folder / tableFileName(key);
    const auto refuse = [&](const std::string& fault) {
        say(why, path.string() + ": " + fault);
        return MappedTable();
    };
    // Reads errno when called, so it must directly follow the call that failed.
    const auto ioError = [&] { return refuse(std::generic_category().message(errno)); };
    if (unfit(key) || folder.empty())
        return refuse("no file can hold this table");
    // O_NONBLOCK, or a FIFO in the table's place would hang the open.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (file.get() < 0 || ::fstat(file.get(), &st) != 0)
        return ioError();
    if (!S_ISREG(st.st_mode))
        return refuse("not a regular file");
    std::array<std::byte, TableHeaderBytes> header;
    const long long got = readFully(file.get(), header);
    if (got < 0)
        return ioError();
    const auto start = std::span(header).first(static_cast<std::size_t>(got));
    if (const char* fault = foreignHeader(start, static_cast<std::uint64_t>(st.st_size), key))
        return refuse(fault);

    MappedTable table;
    table.m_length = static_cast<std::size_t>(st.st_size);
    // The mapping outlives the descriptor, which closes on return. The length is not zero, as the
    // size has been matched to the header and values.
    void* map = ::mmap(nullptr, table.m_length, PROT_READ, MAP_SHARED, file.get(), 0);
    if (map == MAP_FAILED)
        return ioError();
    // From here the table owns the mapping, so each refusal below unmaps it through the
    // destructor.
    table.m_map = map;
    const auto* bytes = static_cast<const std::byte*>(map);
    // The header again, as mapped: the file may have been replaced in place since it was read.
    if (std::memcmp(bytes, header.data(), header.size()) != 0)
        return refuse("the file changed while it was read");
    const std::uint64_t checksum = checksumIn(header);
    if (!noted(path, st, checksum)) {
        const std::span values(bytes + TableHeaderBytes, table.m_length - TableHeaderBytes);
        if (const char* fault = faultyValues(header, values))
            return refuse(fault);
        // Uses the state taken before the values were read: if the file changes during the check
        // and its time moves, the note will not match it.
        note(path, st, checksum);
    }
    table.m_values = reinterpret_cast<const std::uint8_t*>(bytes + TableHeaderBytes);
    table.m_entries = key.entries;
    table.m_width = widthOf(header);
    table.m_flags = flagsOf(header);
    return table;
}

int removeStaleTemporaries(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    // A folder that is missing or cannot be read counts as having nothing to remove.
    if (ec)
        return 0;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    int removed = 0;
    for (const std::filesystem::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        const long pid = writerOf(name);
        struct stat st {};
        // lstat does not follow links, so a symbolic link with such a name is passed over.
        if (pid < 0 || ::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        const bool untouched = nanosecondsOf(now) - nanosecondsOf(st.st_mtim) >=
                               std::chrono::nanoseconds(StaleAfter).count();
        // A temporary goes at once when its writer is dead. The age covers a number since taken by
        // another process, which would otherwise keep the file for as long as that one runs.
        if ((untouched || !running(pid)) && ::unlink(entry.path().c_str()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace mlyn
