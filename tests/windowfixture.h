#pragma once

#include "imagecontrol.h"
#include "modalboxes.h"
#include "unit1.h"

#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace testing {

// Answers every modal box at once and remembers what it showed.
class RecordingBoxes : public mlyn::ModalBoxes {
public:
    QStringList messages;
    QStringList errors;
    bool errorBeforeWindow = false; // an error box came while the window was not yet shown
    bool cancel = false;            // the answer to error boxes
    int quits = 0;

    void message(QWidget*, const QString& text) override { messages << text; }
    bool error(QWidget* parent, const QString& text) override
    {
        errors << text;
        errorBeforeWindow = errorBeforeWindow || parent == nullptr;
        return !cancel;
    }
    void quit() override { ++quits; }

    QString fileName;  // the answer to the file dialogs, empty for Cancel
    QString suggested; // what the last file dialog suggested
    // What goes on while the Save dialog is open, whose event loop serves the window meanwhile.
    std::function<void()> whileSaving;
    QString saveFileName(QWidget*, const QString&, const QString& start, const QString&) override
    {
        suggested = start;
        if (whileSaving)
            whileSaving();
        return fileName;
    }
    QString openFileName(QWidget*, const QString&, const QString& start, const QString&) override
    {
        suggested = start;
        return fileName;
    }

    QStringList questions; // what the question boxes asked
    bool yes = false;      // the answer to them
    bool question(QWidget*, const QString& text, const QString&, const QString&) override
    {
        questions << text;
        return yes;
    }
    // Answers the program's own dialogs, which it may look at and fill in first; none: Cancel.
    std::function<int(QDialog&)> answer;
    QStringList dialogs; // the names of the dialogs shown
    int exec(QDialog& dialog) override
    {
        dialogs << dialog.objectName();
        return answer ? answer(dialog) : int(QDialog::Rejected);
    }
};

// A working directory of its own with a "data" folder holding copies of the shipped files, and
// a data folder of the desktop's of its own, where a game against the computer is kept.
class DataDir {
public:
    DataDir()
        : m_previous(QDir::currentPath()), m_previousData(qgetenv("XDG_DATA_HOME")),
          m_hadData(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("share")).toLocal8Bit());
        QDir(m_dir.path()).mkdir(QStringLiteral("data"));
        for (const char* name : {"data.txt", "napovedask.txt", "napovedaen.txt", "napovedade.txt",
                                 "pocitacsk.txt", "pocitacen.txt", "pocitacde.txt"})
            QFile::copy(QStringLiteral(MLYN_DATA_DIR "/") + QLatin1String(name), file(name));
        QDir::setCurrent(m_dir.path());
    }
    ~DataDir()
    {
        QDir::setCurrent(m_previous);
        if (m_hadData)
            qputenv("XDG_DATA_HOME", m_previousData);
        else
            qunsetenv("XDG_DATA_HOME");
    }

    QString file(const char* name) const { return m_dir.filePath(QStringLiteral("data/") + name); }
    void write(const char* name, const QByteArray& bytes) const
    {
        QFile f(file(name));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", name);
        f.write(bytes);
    }
    void remove(const char* name) const { QFile::remove(file(name)); }
    void removeFolder() const { QDir(m_dir.filePath(QStringLiteral("data"))).removeRecursively(); }

    // The games kept unfinished against the computer, the most recent first.
    QStringList keptGames() const
    {
        const QDir folder(m_dir.filePath(QStringLiteral("share/mlyn")));
        QStringList games;
        for (const QFileInfo& file :
             folder.entryInfoList({QStringLiteral("unfinished*.mlyn")}, QDir::Files, QDir::Time)) {
            if (!file.fileName().startsWith(QLatin1String("unfinished-damaged-")))
                games << file.filePath();
        }
        return games;
    }
    // The most recent kept game; where no game is kept, the file an earlier version kept its one
    // game in, which is taken up as well.
    QString keptGame() const
    {
        const QStringList games = keptGames();
        return games.isEmpty() ? m_dir.filePath(QStringLiteral("share/mlyn/unfinished.mlyn"))
                               : games.front();
    }

private:
    QTemporaryDir m_dir;
    QString m_previous;
    QByteArray m_previousData;
    bool m_hadData;
};

// Switches the window's language as a person would: the Language menu, a choice, OK.
inline void switchLanguage(mlyn::TForm1& form, const QString& code)
{
    form.MenuItem4->trigger();
    (code == QLatin1String("en")   ? form.RadioButton2
     : code == QLatin1String("de") ? form.RadioButton3
                                   : form.RadioButton1)
        ->setChecked(true);
    form.Button1->click();
}

// The centre of a point on the board surface.
inline QPoint centreOf(const mlyn::TForm1& form, int point)
{
    return {form.game.A[point].X, form.game.A[point].Y};
}

inline void clickPoint(mlyn::TForm1& form, int point, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(form.Image1, button, {}, centreOf(form, point));
}

// The control that a press at this point of the client area reaches: the topmost visible one.
inline QWidget* controlAt(mlyn::TForm1& form, QPoint& at)
{
    QWidget* client = form.centralWidget();
    QWidget* target = client->childAt(at);
    if (!target)
        return client;
    at = target->mapFrom(client, at);
    return target;
}

// A click at a point of the client area, received by whatever lies on top there.
inline void clickClient(mlyn::TForm1& form, QPoint at)
{
    QWidget* target = controlAt(form, at);
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
}

// A double click as the window system delivers it: a press and release, then the second press
// as a double-click event alone.
inline void doubleClick(QWidget* widget, QPoint at)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

inline void doubleClickClient(mlyn::TForm1& form, QPoint at)
{
    QWidget* target = controlAt(form, at);
    doubleClick(target, at);
}

inline bool isWhite(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

inline QRgb boardPixel(mlyn::TForm1& form, QPoint at) { return form.Image1->canvas().pixel(at); }
inline QRgb backgroundPixel(mlyn::TForm1& form, QPoint at)
{
    return form.Image3->canvas().pixel(at);
}

} // namespace testing
