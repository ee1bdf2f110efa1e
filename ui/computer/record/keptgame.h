#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QLockFile;

namespace mlyn {

class FileWriter;

// The unfinished game of one window against the computer, kept as a record in the desktop's data
// folder ($XDG_DATA_HOME/mlyn/, by default ~/.local/share/mlyn/) after every complete turn, so that
// a later start takes it up again whatever ended this one. Every game has a file of its own,
// unfinished-*.mlyn, and the window playing it holds it under a lock: two windows never write,
// forget or take up each other's game, and a game the window lets go of stays for a later start.
// Only this object writes, deletes or renames these files. It writes and deletes them through the
// window's writer, in the order asked, and a lock goes only after what was queued before it: the
// file is never touched unlocked.
class KeptGame {
public:
    // writer must outlive this.
    explicit KeptGame(FileWriter& writer);
    // Lets go of the game held, which stays kept.
    ~KeptGame();
    KeptGame(const KeptGame&) = delete;
    KeptGame& operator=(const KeptGame&) = delete;

    static QString folder();
    // The file of the game held, empty while none is.
    QString path() const;

    // Takes up the most recently kept game that no running window holds, and holds it: its bytes,
    // none when there is no such game. A file that cannot be read is set aside and the next one
    // tried. Waits for the writer first.
    std::optional<QByteArray> takeUp();
    // The game held could not be taken up: its file is renamed unfinished-damaged-*.mlyn beside
    // it, never deleted, stderr says so and why, and nothing is held. Waits for the writer first.
    void setAside(const QString& why);
    // Keeps the record in place of the game held, atomically, or in a new file of its own when
    // none is held yet: the file is named and locked now, and written by the writer, whose failed
    // says why a write failed. Returns why the file could not be named or locked, empty when it
    // could.
    QString keep(const QByteArray& record);
    // The game held has ended, or New game abandoned it: its file goes.
    void forget();
    // Another game takes this one's place in the window: the file held stays for a later start.
    void release();

private:
    // The writer lets go of the lock held, after running job, and nothing is held any more.
    void handOver(std::function<void()> job);

    FileWriter& m_writer;
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace mlyn
