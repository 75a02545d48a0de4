/*
 * Shows a Markdown manual from the program's resources in a window with a contents tree, a page
 * view and a find field. The functions in the manual namespace read the chapters, derive heading
 * anchors and check links. The viewer loads every chapter once, when it is built, and openLink
 * looks targets up in that list. Clicks in the page and in the tree go through openLink, while
 * Back and Forward use the browser's own history. When the browser reports a new source, the
 * scroll position, tree selection and window title follow it.
 */
#include "qt/help_viewer.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// The manual is compiled into the static Qt library; naming its initialiser keeps the linker
// from dropping it, since nothing else refers to it.
static void initialiseManualResource()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this function stands outside ruvize.
    Q_INIT_RESOURCE(manual);
}

namespace ruvize {
namespace manual {

namespace {

const char *const resourceFolder = ":/manual";
const char *const contentsFile = "00-contents.md";

bool isExternal(const QUrl &url)
{
    const QString scheme = url.scheme();
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

// The chapter file a resolved link leads to, or an empty text when it leaves the manual.
QString chapterFileOf(const QUrl &url)
{
    // Files are read through ":/manual", but links carry the qrc scheme.
    // "qrc:/manual/04-gcode.md#arcs" gives "04-gcode.md", since the fragment is not part of the
    // path.
    if (url.scheme() != "qrc")
        return {};
    const QString path = url.path();
    const QString prefix = "/manual/";
    if (!path.startsWith(prefix))
        return {};
    return path.mid(prefix.size());
}

bool hasAnchor(const QList<Heading> &headings, const QString &anchor)
{
    for (const Heading &heading : headings)
        if (heading.anchor == anchor)
            return true;
    return false;
}

} // namespace

QUrl chapterUrl(const QString &fileName)
{
    return QUrl("qrc:/manual/" + fileName);
}

QStringList chapterFiles()
{
    initialiseManualResource();
    // The order by name is also the order of the contents tree and of the search through the
    // chapters.
    return QDir(resourceFolder).entryList({"*.md"}, QDir::Files, QDir::Name);
}

QString chapterText(const QString &fileName)
{
    initialiseManualResource();
    QFile file(QString(resourceFolder) + "/" + fileName);
    // A file that cannot be opened reads the same as an empty chapter.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// "Arcs & Lines" becomes "arcs--lines": both blanks turn into "-" and the "&" between them is
// dropped. Headings with the same text get the same anchor, and a link to it reaches the first of
// them.
QString anchorOf(const QString &headingText)
{
    QString anchor;
    for (const QChar c : headingText.toLower()) {
        if (c.isLetterOrNumber() || c == '-' || c == '_')
            anchor += c;
        else if (c == ' ')
            anchor += '-';
    }
    return anchor;
}

QList<Heading> headingsOf(const QString &markdown)
{
    // Going through QTextDocument strips the inline marks, so "## The **G0** word" gives level 2,
    // the text "The G0 word" and the anchor "the-g0-word". The viewer compares anchors with
    // laid-out text in the same way.
    QTextDocument document;
    document.setMarkdown(markdown);
    QList<Heading> headings;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level > 0)
            headings.append({level, block.text(), anchorOf(block.text())});
    }
    return headings;
}

Chapter loadChapter(const QString &fileName)
{
    Chapter chapter;
    chapter.fileName = fileName;
    chapter.headings = headingsOf(chapterText(fileName));
    for (const Heading &heading : chapter.headings) {
        // Without a level-1 heading the title stays empty.
        if (heading.level == 1) {
            chapter.title = heading.text;
            break;
        }
    }
    return chapter;
}

QStringList brokenLinks(const QString &fileName, const QString &markdown)
{
    QTextDocument document;
    document.setMarkdown(markdown);
    QStringList links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A link with mixed formatting is split into several fragments with the same target, so a
        // target already in the list is not added again.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor() && !format.anchorHref().isEmpty() &&
                !links.contains(format.anchorHref()))
                links.append(format.anchorHref());
        }
    }

    const QStringList files = chapterFiles();
    const QList<Heading> ownHeadings = headingsOf(markdown);
    QStringList broken;
    for (const QString &link : links) {
        // Resolved against the chapter's own address as in the viewer: in "04-gcode.md" the link
        // "#arcs" becomes "qrc:/manual/04-gcode.md#arcs".
        const QUrl target = chapterUrl(fileName).resolved(QUrl(link));
        if (isExternal(target))
            continue;
        const QString targetFile = chapterFileOf(target);
        // A link to the checked text itself is accepted even when the resource has no file of that
        // name. Its headings then come from the text passed in, not from the shipped chapter.
        if (!files.contains(targetFile) && targetFile != fileName) {
            broken.append(link);
            continue;
        }
        if (target.fragment().isEmpty())
            continue;
        const QList<Heading> headings =
            targetFile == fileName ? ownHeadings : headingsOf(chapterText(targetFile));
        if (!hasAnchor(headings, target.fragment()))
            broken.append(link);
    }
    return broken;
}

} // namespace manual

HelpViewer::HelpViewer(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName("RuVizeHelp");
    setWindowTitle("RU Vize Help");
    resize(960, 680);

    back_ = new QToolButton(this);
    back_->setText("Back");
    back_->setEnabled(false);
    forward_ = new QToolButton(this);
    forward_->setText("Forward");
    forward_->setEnabled(false);
    home_ = new QToolButton(this);
    home_->setText("Contents");

    find_ = new QLineEdit(this);
    find_->setPlaceholderText("Find in the manual");
    find_->setClearButtonEnabled(true);
    find_->setMaximumWidth(320);
    findResult_ = new QLabel(this);

    contents_ = new QTreeWidget(this);
    contents_->setHeaderHidden(true);
    contents_->setColumnCount(1);
    browser_ = new QTextBrowser(this);
    // The browser must not follow links by itself; anchorClicked passes them to openLink, which
    // refuses unknown targets and sends web links to the desktop.
    browser_->setOpenLinks(false);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(contents_);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 700});

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addWidget(home_);
    buttons->addSpacing(12);
    buttons->addWidget(find_, 1);
    buttons->addWidget(findResult_);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);

    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(home_, &QToolButton::clicked, this, &HelpViewer::showContents);
    connect(find_, &QLineEdit::returnPressed, this,
            [this] { findResult_->setText(findText(find_->text()) ? QString() : "Not found"); });
    connect(find_, &QLineEdit::textEdited, findResult_, &QLabel::clear);
    // The usual browser keys: Alt+Left and Alt+Right.
    connect(new QShortcut(QKeySequence::Back, this), &QShortcut::activated, browser_,
            &QTextBrowser::backward);
    connect(new QShortcut(QKeySequence::Forward, this), &QShortcut::activated, browser_,
            &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &link) { openLink(link); });
    // Runs for Back and Forward as well as for openLink, so the tree and title stay right
    // whichever way the page was changed.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl &url) {
        scrollToAnchor(url.fragment());
        showContentsSelection(url);
        // The browser tells of the new source before source() returns it.
        setWindowTitle("RU Vize Help - " + chapterTitleOf(url));
    });
    connect(contents_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { contentsItemActivated(item); });
    // Activation covers the keyboard. Where a click also activates an item, openLink runs twice
    // with the same target, which leaves the same page shown.
    connect(contents_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { contentsItemActivated(item); });

    // The chapters must be loaded before buildContents and showContents, which both rely on
    // chapters_. The two lists are filled together, so one index serves a chapter and its plain
    // text.
    for (const QString &file : manual::chapterFiles()) {
        chapters_.append(manual::loadChapter(file));
        QTextDocument document;
        document.setMarkdown(manual::chapterText(file));
        chapterTexts_.append(document.toPlainText());
    }
    buildContents();
    showContents();
}

void HelpViewer::buildContents()
{
    for (const manual::Chapter &chapter : chapters_) {
        auto *chapterItem = new QTreeWidgetItem(contents_, {chapter.title});
        chapterItem->setData(0, Qt::UserRole, manual::chapterUrl(chapter.fileName));
        for (const manual::Heading &heading : chapter.headings) {
            // The tree has two levels: chapters and their level-2 headings. Deeper headings can
            // still be reached by links.
            if (heading.level != 2)
                continue;
            QUrl url = manual::chapterUrl(chapter.fileName);
            url.setFragment(heading.anchor);
            auto *headingItem = new QTreeWidgetItem(chapterItem, {heading.text});
            headingItem->setData(0, Qt::UserRole, url);
        }
    }
}

void HelpViewer::contentsItemActivated(QTreeWidgetItem *item)
{
    if (item)
        openLink(item->data(0, Qt::UserRole).toUrl());
}

bool HelpViewer::openLink(const QUrl &link)
{
    // Before the first page is shown there is nothing to resolve against, so that first link must
    // be a full address.
    const QUrl target = browser_->source().isEmpty() ? link : browser_->source().resolved(link);
    if (manual::isExternal(target))
        return QDesktopServices::openUrl(target);

    const QString file = manual::chapterFileOf(target);
    const manual::Chapter *chapter = nullptr;
    for (const manual::Chapter &candidate : chapters_)
        if (candidate.fileName == file)
            chapter = &candidate;
    if (!chapter)
        return false;
    // The heading is checked before the page changes, so a refused link leaves the shown page as
    // it was.
    if (!target.fragment().isEmpty() && !manual::hasAnchor(chapter->headings, target.fragment()))
        return false;

    browser_->setSource(target, QTextDocument::MarkdownResource);
    // A link to the heading already shown changes no source; scroll all the same.
    scrollToAnchor(target.fragment());
    return true;
}

void HelpViewer::showContents()
{
    // Opens the contents chapter or, if there is none, the first chapter by name; with no chapters
    // at all nothing happens.
    const QStringList files = manual::chapterFiles();
    if (files.contains(manual::contentsFile))
        openLink(manual::chapterUrl(manual::contentsFile));
    else if (!files.isEmpty())
        openLink(manual::chapterUrl(files.front()));
}

bool HelpViewer::findText(const QString &text)
{
    if (text.isEmpty() || chapters_.isEmpty())
        return false;
    // The browser searches on from its cursor, so repeating the same search steps from one find to
    // the next.
    if (browser_->find(text))
        return true;
    // Not further on in this chapter: the next chapter that has it, this one's start last.
    const QString shown = manual::chapterFileOf(browser_->source());
    int current = 0;
    for (int i = 0; i < chapters_.size(); ++i)
        if (chapters_[i].fileName == shown)
            current = i;
    const int count = static_cast<int>(chapters_.size());
    // With three chapters and the second one shown (current 1), the steps visit 2, 0 and then 1.
    // The last step returns to the shown chapter to cover the part above the cursor.
    for (int step = 1; step <= count; ++step) {
        const int i = (current + step) % count;
        // Looking in the stored text avoids opening chapters that do not have it. Case is ignored
        // here because the browser's find ignores it too.
        if (!chapterTexts_[i].contains(text, Qt::CaseInsensitive))
            continue;
        // The shown chapter needs no reopening; moving the cursor to its start is enough for the
        // search to wrap round.
        if (i != current)
            openLink(manual::chapterUrl(chapters_[i].fileName));
        browser_->moveCursor(QTextCursor::Start);
        return browser_->find(text);
    }
    return false;
}

QUrl HelpViewer::currentUrl() const
{
    return browser_->source();
}

QString HelpViewer::currentChapterTitle() const
{
    return chapterTitleOf(browser_->source());
}

QString HelpViewer::chapterTitleOf(const QUrl &url) const
{
    const QString file = manual::chapterFileOf(url);
    for (const manual::Chapter &chapter : chapters_)
        if (chapter.fileName == file)
            return chapter.title;
    return {};
}

void HelpViewer::scrollToAnchor(const QString &anchor)
{
    if (anchor.isEmpty())
        return;
    QTextDocument *document = browser_->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // The anchor is worked out again from each heading's text, by the same rule the chapter
        // headings were loaded with.
        if (block.blockFormat().headingLevel() == 0 || manual::anchorOf(block.text()) != anchor)
            continue;
        QTextCursor cursor(block);
        // Setting the cursor alone would just bring the heading into view somewhere; the scroll
        // bar then puts it at the top. The cursor also makes the next search start from this
        // heading.
        browser_->setTextCursor(cursor);
        const QRectF place = document->documentLayout()->blockBoundingRect(block);
        browser_->verticalScrollBar()->setValue(static_cast<int>(place.top()));
        return;
    }
}

void HelpViewer::showContentsSelection(const QUrl &url)
{
    QUrl chapterOnly = url;
    chapterOnly.setFragment(QString());
    for (int i = 0; i < contents_->topLevelItemCount(); ++i) {
        QTreeWidgetItem *chapterItem = contents_->topLevelItem(i);
        // Tree items hold addresses built by chapterUrl, so they can be compared directly once the
        // fragment is removed.
        if (chapterItem->data(0, Qt::UserRole).toUrl() != chapterOnly)
            continue;
        // The chapter stays selected when the address has no fragment or names a heading that the
        // tree does not list, such as one of level 3.
        QTreeWidgetItem *selected = chapterItem;
        for (int j = 0; j < chapterItem->childCount(); ++j)
            if (chapterItem->child(j)->data(0, Qt::UserRole).toUrl() == url)
                selected = chapterItem->child(j);
        chapterItem->setExpanded(true);
        // This sends neither itemClicked nor itemActivated, so the selection does not open the
        // page again.
        contents_->setCurrentItem(selected);
        return;
    }
}

HelpViewer *showHelpContents(QWidget *parent)
{
    // Closing the window deletes it, which sets this pointer to null, and the next call then
    // builds a new viewer. The parent is used just when a viewer is built; a new one already shows
    // the contents page from its constructor.
    static QPointer<HelpViewer> viewer;
    if (!viewer) {
        viewer = new HelpViewer(parent);
        viewer->setAttribute(Qt::WA_DeleteOnClose);
    } else {
        viewer->showContents();
    }
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return viewer;
}

} // namespace ruvize
