/*
 * Checks the manual built into the program and the window that shows it. The first tests read the
 * chapters through the manual functions and compare them with each other and with the source
 * folder; the later ones open a HelpViewer and follow links, history, the contents list and
 * searches. Chapter file names tie the two together: they give the reading order, the link targets
 * and the viewer's URLs. Expected values come mostly from the chapters themselves, so editing the
 * manual seldom means editing a test.
 */
#include "qt/help_viewer.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace ruvize {
namespace {

TEST(ManualResource, ShipsTheChaptersInReadingOrder)
{
    const QStringList files = manual::chapterFiles();
    ASSERT_GE(files.size(), 8);
    EXPECT_EQ(files.front(), "00-contents.md");
    // Reading order is plain name order, which the number at the start of a file name provides.
    QStringList sorted = files;
    sorted.sort();
    EXPECT_EQ(files, sorted);
}

// The folder is found from this source file's own path, three levels up and then down to
// docs/manual, so the test needs the source tree where it was compiled.
TEST(ManualResource, ShipsEveryChapterOfTheSourceFolder)
{
    // A chapter written but not listed in manual.qrc would silently be missing from the program.
    const std::filesystem::path folder =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "docs" /
        "manual";
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    QStringList written;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".md")
            written.append(QString::fromStdString(entry.path().filename().string()));
    // A directory is listed in no particular order, while chapterFiles() is sorted. Equality then
    // works both ways: no chapter is left out, and none is listed that the folder lacks.
    written.sort();
    EXPECT_EQ(manual::chapterFiles(), written);
    for (const QString &file : written)
        EXPECT_FALSE(manual::chapterText(file).isEmpty()) << file.toStdString();
}

TEST(ManualResource, EveryChapterLoadsWithATitleAndSections)
{
    for (const QString &file : manual::chapterFiles()) {
        SCOPED_TRACE(file.toStdString());
        const manual::Chapter chapter = manual::loadChapter(file);
        EXPECT_FALSE(chapter.title.isEmpty());
        int level1 = 0, level2 = 0;
        for (const manual::Heading &heading : chapter.headings) {
            // Each comparison adds 0 or 1, so the sums are the numbers of titles and sections.
            level1 += heading.level == 1;
            level2 += heading.level == 2;
        }
        EXPECT_EQ(level1, 1) << "one title per chapter";
        // The contents page is exempt, since it need not be divided into sections.
        if (file != "00-contents.md") {
            EXPECT_GE(level2, 2);
        }
    }
}

// With two equal anchors in a chapter, a link could not tell which heading it means.
TEST(ManualResource, HeadingAnchorsAreUniqueWithinAChapter)
{
    for (const QString &file : manual::chapterFiles()) {
        QStringList seen;
        for (const manual::Heading &heading : manual::loadChapter(file).headings) {
            EXPECT_FALSE(seen.contains(heading.anchor))
                << file.toStdString() << ": " << heading.text.toStdString();
            seen.append(heading.anchor);
        }
    }
}

TEST(ManualResource, EveryInternalLinkLeadsToAChapterAndHeading)
{
    for (const QString &file : manual::chapterFiles()) {
        // Comparing with an empty list, rather than testing for emptiness, makes a failure print
        // the links that are broken.
        EXPECT_EQ(manual::brokenLinks(file, manual::chapterText(file)), QStringList())
            << file.toStdString();
    }
}

TEST(ManualResource, ContentsPageLinksEveryChapter)
{
    const QString contents = manual::chapterText("00-contents.md");
    for (const QString &file : manual::chapterFiles()) {
        if (file != "00-contents.md") {
            // Looks for the closing part of a Markdown link to the bare file name; a link that
            // goes on to a heading with # would not count.
            EXPECT_TRUE(contents.contains("](" + file + ")")) << file.toStdString();
        }
    }
}

// A Markdown text and the targets expected back as broken, spelled as they stand in the link,
// including the # of a link within the chapter.
struct LinkCase {
    const char *markdown;
    QStringList broken;
};

TEST(ManualLinks, BrokenLinksAreFound)
{
    // The cases cover a heading in the same text, one that is not there, a missing chapter, an
    // existing chapter, and a web address, which is not reported although no heading matches its
    // fragment.
    const LinkCase cases[] = {
        {"# T\n\n## Alpha beta\n\nSee [here](#alpha-beta).\n", {}},
        {"# T\n\nSee [there](#no-such-heading).\n", {"#no-such-heading"}},
        {"# T\n\nSee [chapter](99-missing.md).\n", {"99-missing.md"}},
        {"# T\n\nSee [contents](00-contents.md).\n", {}},
        {"# T\n\nSee [web](https://example.org/x#y).\n", {}},
    };
    for (const LinkCase &c : cases)
        EXPECT_EQ(manual::brokenLinks("10-test.md", c.markdown), c.broken) << c.markdown;
}

TEST(ManualLinks, AnchorsFollowTheUsualMarkdownRule)
{
    EXPECT_EQ(manual::anchorOf("G02 and G03: arcs"), "g02-and-g03-arcs");
    EXPECT_EQ(manual::anchorOf("Run modes"), "run-modes");
    // Punctuation is dropped and each space becomes a hyphen. Without the > two spaces remain side
    // by side, hence the double hyphen.
    EXPECT_EQ(manual::anchorOf("File > Open..."), "file--open");
}

// The viewer is a window of its own and not modal, so the program can be used while the help is
// open.
TEST(HelpViewer, OpensBesideItsOwnerAtTheContentsPage)
{
    QWidget owner;
    owner.show();
    HelpViewer *viewer = showHelpContents(&owner);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->isWindow());
    EXPECT_FALSE(viewer->isModal());
    EXPECT_EQ(viewer->currentUrl(), manual::chapterUrl("00-contents.md"));
    EXPECT_FALSE(viewer->browser()->toPlainText().isEmpty());
    EXPECT_EQ(viewer->contents()->topLevelItemCount(), manual::chapterFiles().size());
    // A second request raises the same window instead of opening another.
    EXPECT_EQ(showHelpContents(&owner), viewer);
}

// One viewer goes through all the chapters, so the title and text must be replaced each time, not
// just set at the start.
TEST(HelpViewer, EveryChapterShowsItsHeadings)
{
    HelpViewer viewer;
    for (const QString &file : manual::chapterFiles()) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(viewer.openLink(manual::chapterUrl(file)));
        const manual::Chapter chapter = manual::loadChapter(file);
        EXPECT_EQ(viewer.currentChapterTitle(), chapter.title);
        EXPECT_EQ(viewer.windowTitle(), "RU Vize Help - " + chapter.title);
        const QString shown = viewer.browser()->toPlainText();
        for (const manual::Heading &heading : chapter.headings)
            EXPECT_TRUE(shown.contains(heading.text)) << heading.text.toStdString();
    }
}

TEST(HelpViewer, LinksNavigateAndBackReturns)
{
    HelpViewer viewer;
    viewer.resize(600, 300);
    const QString file = manual::chapterFiles().last();
    const manual::Chapter chapter = manual::loadChapter(file);
    ASSERT_GE(chapter.headings.size(), 3);
    const manual::Heading last = chapter.headings.last();

    // The address is relative, a file name and an anchor, as the links inside chapters are
    // written.
    ASSERT_TRUE(viewer.openLink(QUrl(file + "#" + last.anchor)));
    EXPECT_EQ(viewer.currentUrl().fragment(), last.anchor);
    EXPECT_EQ(viewer.browser()->textCursor().block().text(), last.text);
    EXPECT_TRUE(viewer.backButton()->isEnabled());

    // The viewer opened at the contents page, so a single step back from the first link leads
    // there.
    viewer.browser()->backward();
    EXPECT_EQ(viewer.currentUrl(), manual::chapterUrl("00-contents.md"));
    EXPECT_TRUE(viewer.forwardButton()->isEnabled());
    viewer.browser()->forward();
    EXPECT_EQ(viewer.currentUrl().fragment(), last.anchor);

    // A missing chapter and a missing heading are both refused, and the viewer stays where it was.
    EXPECT_FALSE(viewer.openLink(QUrl("99-missing.md")));
    EXPECT_FALSE(viewer.openLink(QUrl(file + "#no-such-heading")));
    EXPECT_EQ(viewer.currentUrl().fragment(), last.anchor);
}

TEST(HelpViewer, ContentsListHasEveryChapterAndItsSections)
{
    HelpViewer viewer;
    QTreeWidget *contents = viewer.contents();
    const QStringList files = manual::chapterFiles();
    ASSERT_EQ(contents->topLevelItemCount(), files.size());
    for (int i = 0; i < files.size(); ++i) {
        const manual::Chapter chapter = manual::loadChapter(files[i]);
        QTreeWidgetItem *item = contents->topLevelItem(i);
        EXPECT_EQ(item->text(0), chapter.title);
        int sections = 0;
        // Only second-level headings become children: the title is the chapter's own item, and
        // deeper headings are not listed.
        for (const manual::Heading &heading : chapter.headings)
            sections += heading.level == 2;
        EXPECT_EQ(item->childCount(), sections);
    }
    // Choosing a section in the list shows it.
    QTreeWidgetItem *section = contents->topLevelItem(static_cast<int>(files.size()) - 1)->child(1);
    ASSERT_NE(section, nullptr);
    // Emitting the signal takes the same path as a click without having to work out where the item
    // lies on the screen.
    emit contents->itemClicked(section, 0);
    EXPECT_EQ(viewer.browser()->textCursor().block().text(), section->text(0));
}

// Renders the Markdown before comparing, because markup in the source could interrupt a phrase
// that reads as one on the page.
QString shownText(const QString &file)
{
    QTextDocument document;
    document.setMarkdown(manual::chapterText(file));
    return document.toPlainText();
}

TEST(HelpViewer, FindGoesThroughTheWholeManual)
{
    HelpViewer viewer;
    ASSERT_EQ(viewer.currentUrl(), manual::chapterUrl("00-contents.md"));
    // A message that the contents page does not hold: the find opens a chapter with it and
    // selects it, whatever its case.
    const QString message = "G59 end of subprogram could not be found";
    // Makes sure that the search has to leave the page it starts on.
    ASSERT_FALSE(shownText("00-contents.md").contains(message));
    ASSERT_TRUE(viewer.findText(message.toLower()));
    // The search was in lower case, yet the selection has the spelling of the manual.
    EXPECT_EQ(viewer.browser()->textCursor().selectedText(), message);
    const QString shown = viewer.currentUrl().path().section('/', -1);
    EXPECT_TRUE(shownText(shown).contains(message)) << shown.toStdString();

    // Finding again goes on to the next occurrence, round the manual, and comes back.
    const QUrl first = viewer.currentUrl();
    // Page and cursor position together identify an occurrence, since the same position can occur
    // in several chapters.
    const int firstPosition = viewer.browser()->textCursor().position();
    bool cameBack = false;
    // Fifty finds are the limit, so a search that never returns to its start fails instead of
    // looping for ever. A message that occurs once comes back at the first round.
    for (int i = 0; i < 50 && !cameBack; ++i) {
        ASSERT_TRUE(viewer.findText(message));
        cameBack = viewer.currentUrl() == first &&
                   viewer.browser()->textCursor().position() == firstPosition;
    }
    EXPECT_TRUE(cameBack);

    EXPECT_FALSE(viewer.findText("no such text anywhere in the manual"));
    EXPECT_FALSE(viewer.findText(QString()));
}

TEST(HelpViewer, FindFieldSelectsWhatItFound)
{
    HelpViewer viewer;
    viewer.findField()->setText("Emergency stop, hood open");
    // Stands for the operator pressing Enter in the field.
    emit viewer.findField()->returnPressed();
    EXPECT_EQ(viewer.browser()->textCursor().selectedText(), "Emergency stop, hood open");
}

} // namespace
} // namespace ruvize
