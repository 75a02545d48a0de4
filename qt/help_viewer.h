#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class QToolButton;

namespace ruvize {

class HelpViewer;

// F1 and Help > Contents: opens the manual in its own window beside the main window. The window
// is not modal; a second call brings the open window to the front at the contents page.
HelpViewer *showHelpContents(QWidget *parent);

// The manual is shipped inside the program as the resource folder ":/manual", one Markdown file
// per chapter, ordered by file name.
namespace manual {

struct Heading {
    int level = 0;
    QString text;
    QString anchor; // the fragment that links use to reach this heading
};

struct Chapter {
    QString fileName; // "04-gcode.md"
    QString title;    // its first level-1 heading
    QList<Heading> headings;
};

QUrl chapterUrl(const QString &fileName);
QStringList chapterFiles();
QString chapterText(const QString &fileName);
// The headings as the reader sees them once the Markdown is laid out.
QList<Heading> headingsOf(const QString &markdown);
Chapter loadChapter(const QString &fileName);
// Links are written as in any Markdown viewer: lower case, blanks become "-", other marks dropped.
QString anchorOf(const QString &headingText);
// Every link in the text that leads nowhere: a missing chapter or a heading that is not there.
// Links to web pages are not followed. Each entry names the link as written.
QStringList brokenLinks(const QString &fileName, const QString &markdown);

} // namespace manual

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget *parent = nullptr);

    // Follows a link as a click on it does; a relative link is taken from the shown chapter.
    // False when it leads to no chapter or heading of the manual.
    bool openLink(const QUrl &link);
    void showContents();
    // Finds the text after the selection, in the shown chapter and then in the following ones,
    // round the whole manual; the find is selected. Case does not matter. False when the manual
    // does not contain the text.
    bool findText(const QString &text);

    QUrl currentUrl() const;
    QString currentChapterTitle() const;
    QString chapterTitleOf(const QUrl &url) const;
    QTextBrowser *browser() const { return browser_; }
    QTreeWidget *contents() const { return contents_; }
    QToolButton *backButton() const { return back_; }
    QToolButton *forwardButton() const { return forward_; }
    QLineEdit *findField() const { return find_; }

private:
    void buildContents();
    void scrollToAnchor(const QString &anchor);
    void showContentsSelection(const QUrl &url);
    void contentsItemActivated(QTreeWidgetItem *item);

    QTextBrowser *browser_ = nullptr;
    QTreeWidget *contents_ = nullptr;
    QToolButton *back_ = nullptr;
    QToolButton *forward_ = nullptr;
    QToolButton *home_ = nullptr;
    QLineEdit *find_ = nullptr;
    QLabel *findResult_ = nullptr;
    QList<manual::Chapter> chapters_;
    QStringList chapterTexts_; // as the reader sees them, for finding
};

} // namespace ruvize
