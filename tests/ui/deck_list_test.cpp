// The decks «Колода» offers: the installed decks of the desktop's card games that hold all 36
// cards of the game, in either naming; a chosen deck that has gone or does not read gives way to
// «Атласные» with a word to the player. Also the fold of the score table, kept between runs.
#include <zlib.h>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "model/cards.h"
#include "ui/card_decks.h"
#include "ui/deck_shelf.h"
#include "ui/score_panel.h"
#include "ui_fixture.h"

using namespace lumo;
using namespace lumo::testing;

namespace {

// A deck whose every card is a rectangle with a mark in its upper left (a plain plate when not
// `marked`), named as `naming` names them, less `missing`.
QByteArray FixtureDeck(DeckNaming naming, const QString& missing = {}, bool marked = true) {
    QByteArray svg =
        "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"900\" "
        "height=\"480\">\n";
    for (int id = 1; id <= kCardCount; ++id) {
        const QString element = DeckElement(naming, id);
        if (element == missing) continue;
        const int x = ((id - 1) % 9) * 100;
        const int y = ((id - 1) / 9) * 120;
        svg += QStringLiteral(
                   "<g id=\"%1\"><rect x=\"%2\" y=\"%3\" width=\"80\" height=\"116\" "
                   "fill=\"#c00000\"/><rect x=\"%4\" y=\"%5\" width=\"20\" height=\"20\" "
                   "fill=\"#ffffff\"/></g>\n")
                   .arg(element)
                   .arg(x)
                   .arg(y)
                   .arg(x + 10)
                   .arg(y + 25)
                   .toUtf8();
        if (!marked) svg.replace("#ffffff", "#c00000");
    }
    return svg + "</svg>\n";
}

void Put(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void PutPacked(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    gzFile file = gzopen(QFile::encodeName(path).constData(), "wb");
    QVERIFY(file != nullptr);
    gzwrite(file, bytes.constData(), static_cast<unsigned>(bytes.size()));
    gzclose(file);
}

// Qt's own warnings of the SVG reader, which the player's terminal would show.
QStringList svgWarnings;
void NoteSvgWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (QByteArray(context.category).startsWith("qt.svg") && type != QtDebugMsg)
        svgWarnings << message;
}

// A face shows more than its card's ground: some of its middle differs from the colour that
// most of it has, as pips, letters or a picture do.
bool ShowsSomething(const QImage& face) {
    const QRect middle(face.width() / 5, face.height() / 5, face.width() * 3 / 5,
                       face.height() * 3 / 5);
    QHash<QRgb, int> colours;
    for (int y = middle.top(); y <= middle.bottom(); ++y)
        for (int x = middle.left(); x <= middle.right(); ++x)
            ++colours[face.pixel(x, y)];
    int ground = 0;
    for (int count : colours)
        ground = std::max(ground, count);
    const int area = middle.width() * middle.height();
    return area - ground >= area / 100;
}

QStringList Names(const std::vector<CardDeck>& decks) {
    QStringList names;
    for (const CardDeck& deck : decks)
        names << deck.name;
    return names;
}

}  // namespace

class DeckListTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { machineFolders_ = DeckFolders(); }
    void init() {
        root_ = std::make_unique<QTemporaryDir>();
        QVERIFY(root_->isValid());
        QDir(root_->path()).mkpath(QStringLiteral("work"));
        QDir::setCurrent(root_->filePath(QStringLiteral("work")));
        qputenv("XDG_CONFIG_HOME", root_->filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", root_->filePath("data").toUtf8());
        // The machine's own decks stay out of the list.
        qputenv("XDG_DATA_DIRS", root_->filePath("system").toUtf8());
    }
    void cleanup() { QDir::setCurrent(QDir::tempPath()); }

    // Each kind of file the folders may hold, and whether the list offers it.
    void OnlyWholeDecksAreListed() {
        const QString gnome = root_->filePath("decks/aisleriot/cards");
        const QString kde = root_->filePath("decks/carddecks");
        Put(gnome + "/whole_deck.svg", FixtureDeck(DeckNaming::SuitFirst));
        PutPacked(gnome + "/packed.svgz", FixtureDeck(DeckNaming::SuitFirst));
        Put(gnome + "/no_queen.svg", FixtureDeck(DeckNaming::SuitFirst, "heart_queen"));
        Put(gnome + "/no_six.svg", FixtureDeck(DeckNaming::SuitFirst, "club_6"));
        Put(gnome + "/plates.svg", FixtureDeck(DeckNaming::SuitFirst, {}, /*marked=*/false));
        Put(gnome + "/broken.svg", FixtureDeck(DeckNaming::SuitFirst).left(600));
        Put(gnome + "/packed_wrongly.svgz", "\x1f\x8b not really packed");
        Put(gnome + "/Атласные.svgz", FixtureDeck(DeckNaming::SuitFirst));  // the game's own
        Put(gnome + "/notes.txt", "not a deck");
        Put(kde + "/svg-fixture/index.desktop",
            "[KDE Backdeck]\nName=Fixture\nName[ru]=Пробная\nSVG=fixture.svg\n");
        Put(kde + "/svg-fixture/fixture.svg", FixtureDeck(DeckNaming::ValueFirst));
        Put(kde + "/svg-lacking/index.desktop", "[KDE Backdeck]\nName=Lacking\nSVG=lacking.svg\n");
        Put(kde + "/svg-lacking/lacking.svg", FixtureDeck(DeckNaming::ValueFirst, "1_spade"));
        Put(kde + "/svg-away/index.desktop", "[KDE Backdeck]\nName=Away\nSVG=../elsewhere.svg\n");

        const std::vector<CardDeck> decks = FindDecks({gnome, kde, root_->filePath("none")});
        QCOMPARE(Names(decks), QStringList({"Packed", "Whole deck", "Пробная (KDE)"}));
        QCOMPARE(decks[0].naming, DeckNaming::SuitFirst);
        QCOMPARE(decks[2].naming, DeckNaming::ValueFirst);
        QCOMPARE(decks[2].path, kde + "/svg-fixture/fixture.svg");
    }

    // A face of an installed deck stands where the game's own faces stand, in its own drawing.
    void AnInstalledDeckPaintsItsFaces() {
        const QString path = root_->filePath("deck.svg");
        Put(path, FixtureDeck(DeckNaming::ValueFirst));
        DeckPainter painter;
        QVERIFY(painter.Open(path));
        const QImage face = painter.Paint(CardId(kHearts, kKing), QSize(71, 96));
        QCOMPARE(face.size(), QSize(71, 96));
        QCOMPARE(QColor(face.pixel(35, 48)), QColor(0xc0, 0, 0));
        QCOMPARE(qAlpha(face.pixel(0, 48)), 0);  // the margin beside the card stays clear

        Put(path, FixtureDeck(DeckNaming::ValueFirst, "king_heart"));
        QVERIFY(!painter.Open(path));
    }

    // Every deck the list offers from those installed on the machine draws each of the game's
    // cards, without a word from Qt on the terminal.
    void EveryInstalledDeckDrawsItsFaces() {
        const std::vector<CardDeck> decks = FindDecks(machineFolders_);
        QVERIFY2(!decks.empty(), "no deck installed: scripts/setup installs gnome-cards-data");
        svgWarnings.clear();
        const QtMessageHandler before = qInstallMessageHandler(NoteSvgWarning);
        QStringList blank;
        for (const CardDeck& deck : decks) {
            DeckPainter painter;
            if (!painter.Open(deck.path)) {
                blank << deck.name + ": does not open";
                continue;
            }
            for (int id = 1; id <= kCardCount; ++id)
                if (!ShowsSomething(painter.Paint(id, QSize(71, 96))))
                    blank << deck.name + " " + QString::fromStdString(CardLabel(id));
        }
        qInstallMessageHandler(before);
        QVERIFY2(blank.isEmpty(), qPrintable(blank.join(", ")));
        QVERIFY2(svgWarnings.isEmpty(), qPrintable(svgWarnings.join("\n")));
    }

    // A chosen deck that has gone, or that no longer holds every card, gives way to «Атласные»:
    // the player is told, and the file forgets the deck.
    void AChosenDeckThatHasGoneFallsBack_data() {
        QTest::addColumn<bool>("fileThere");
        QTest::newRow("the file has gone") << false;
        QTest::newRow("the file lacks a card") << true;
    }
    void AChosenDeckThatHasGoneFallsBack() {
        QFETCH(bool, fileThere);
        const QString deck = root_->filePath("decks/gone.svg");
        if (fileThere) Put(deck, FixtureDeck(DeckNaming::SuitFirst, "diamond_9"));
        Put(root_->filePath("config/lumo/lumo-extra.ini"), "[Cards]\nDeck=" + deck.toUtf8() + "\n");
        auto window = OpenTable(2, {});
        window->FinishPictures();  // the faces drawn ahead find the deck wanting
        QCOMPARE(window->ChosenDeck(), QString());
        QTRY_VERIFY2(window->statusBar()->currentMessage().contains("«gone»") &&
                         window->statusBar()->currentMessage().contains("«Атласные»"),
                     qPrintable(window->statusBar()->currentMessage()));
        QFile ini(root_->filePath("config/lumo/lumo-extra.ini"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(!ini.readAll().contains("gone.svg"));
    }

    // A deck chosen in «Колода» draws the faces on the table and is kept for the next start.
    void AChosenDeckIsUsedAndKept() {
        const QString folder = root_->filePath("data/aisleriot/cards");
        Put(folder + "/fixture.svg", FixtureDeck(DeckNaming::SuitFirst));
        {
            auto window = OpenTable(2, {});
            DeckShelf* shelf = window->Decks();
            shelf->Finish();
            QListWidget* list = window->ParametersBox()->DeckList;
            QCOMPARE(list->item(0)->text(), QStringLiteral("Атласные"));
            const QList<QListWidgetItem*> found =
                list->findItems(QStringLiteral("Fixture"), Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            QVERIFY(!found[0]->icon().isNull());  // the preview arrived
            window->UseDeck(folder + "/fixture.svg");
            window->Game().Play(Move::Deal());
            SettleAll();
            window->FinishPictures();
            const QColor red(0xc0, 0, 0);
            auto pileMiddle = [&] {
                const QImage pile = window->Picture(kPileImage)->Pixmap().toImage();
                return QColor(pile.pixel(pile.width() / 2, pile.height() / 2));
            };
            QCOMPARE(pileMiddle(), red);
            // Back to «Атласные»: the faces of the deck before stand in until the new ones arrive.
            window->UseDeck(QString());
            QCOMPARE(pileMiddle(), red);
            window->FinishPictures();
            QVERIFY(pileMiddle() != red);
            window->UseDeck(folder + "/fixture.svg");
        }
        auto again = OpenTable(2, {});
        QCOMPARE(again->ChosenDeck(), folder + "/fixture.svg");
    }

    // Folded, the score panel is a strip and the felt takes the width; the choice outlives the
    // window.
    void TheFoldIsKept() {
        int openFelt = 0;
        {
            auto window = OpenTable(2, {});
            QVERIFY(!window->ScoreSide()->Folded());
            openFelt = window->Felt()->width();
            QCOMPARE(window->Command("FoldScores")->shortcut(), QKeySequence(Qt::Key_F8));
            window->Command("FoldScores")->trigger();
            SettleAll();
            QVERIFY(window->ScoreSide()->Folded());
            QVERIFY(window->Felt()->width() > openFelt);
            QCOMPARE(
                window->ScoreSide()->width(),
                qRound(ScorePanel::kStripWidth * ScorePanel::PanelScale(window->Layout().Scale())));
        }
        auto again = OpenTable(2, {});
        QVERIFY(again->ScoreSide()->Folded());
        QVERIFY(again->Command("FoldScores")->isChecked());
        again->ScoreSide()->FoldButton()->click();
        QVERIFY(!again->ScoreSide()->Folded());
        QCOMPARE(again->Felt()->width(), openFelt);
    }

  private:
    std::unique_ptr<QTemporaryDir> root_;
    QStringList machineFolders_;  // where the machine's own decks are installed
};

QTEST_MAIN(DeckListTest)
#include "deck_list_test.moc"
