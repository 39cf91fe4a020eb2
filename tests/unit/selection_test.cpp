// The document's selection: what it announces and what a cleared selection keeps.
#include "editor/document.h"

#include <gtest/gtest.h>
#include <string>

using namespace pf;

namespace {

// The selection's announcements, in order.
struct Heard {
    std::string log;
    explicit Heard(Selection& s)
    {
        QObject::connect(&s, &Selection::modeChanged, [this](bool on) { log += on ? "on " : "off "; });
        QObject::connect(&s, &Selection::changed, [this] { log += "changed "; });
        QObject::connect(&s, &Selection::cleared, [this] { log += "cleared "; });
    }
};

}  // namespace

TEST(Selection, ModeIsAnnouncedOnlyWhenItTurns)
{
    Document doc;
    Heard heard(doc.selection);
    EXPECT_FALSE(doc.selection.isOn());
    for (bool on : {false, true, true, false, false})
        doc.selection.setOn(on);
    EXPECT_EQ(heard.log, "on off ");
}

TEST(Selection, ClearingTakesTheBandAwayAndKeepsTheBounds)
{
    Document doc;
    Heard heard(doc.selection);
    doc.selection.setOn(true);
    doc.selection.setBounds(11, 21, 109, 69);
    doc.selection.clear();
    EXPECT_EQ(heard.log, "on changed cleared ");
    // Copy still takes the part the band covered; select mode stays.
    EXPECT_EQ(doc.selection.left(), 11);
    EXPECT_EQ(doc.selection.top(), 21);
    EXPECT_EQ(doc.selection.right(), 109);
    EXPECT_EQ(doc.selection.bottom(), 69);
    EXPECT_TRUE(doc.selection.isOn());
}
