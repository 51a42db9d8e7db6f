#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "dialog_test_support.h"
#include "ui/dialogs/help_context.h"
#include "ui/dialogs/parameters_dialog.h"

using namespace lumo;
using lumo::testing::StandInPictures;

// In each test the state and the pictures are declared before the dialog. The dialog refers to
// both, so they have to be destroyed after it.
class ParametersDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void StartsWithEveryOptionOnAndThreeTenths() {
        GameState s;
        StandInPictures pictures;
        ParametersDialog f(s, pictures.Source());
        QCOMPARE(f.windowTitle(), QString("Параметры"));
        QCOMPARE(f.HintCheckBox->text(), QString("Подсказывать ходы"));
        QVERIFY(f.HintMoves());
        QCOMPARE(HelpContextOf(f.SpeedSlider), 50);
        QVERIFY(f.AutoMove() && f.AutoDeal() && f.AutoSave());
        QCOMPARE(f.AutoMoveCheckBox->text(), QString("Автоматический переход хода"));
        QCOMPARE(f.AutoDealCheckBox->text(), QString("Автоматическая раздача карт"));
        QCOMPARE(f.AutoSaveCheckBox->text(), QString("Автоматическое сохранение"));
        QCOMPARE(f.StrongComputerCheckBox->text(), QString("Сильная игра компьютера"));
        QVERIFY(!f.StrongComputer());  // the only option off at first
        // The slider counts tenths of a second and Delay() gives milliseconds, so position 3 is
        // 300.
        QCOMPARE(f.SliderPosition(), 3);
        QCOMPARE(f.Delay(), 300);
        f.show();
        QCOMPARE(pictures.Last(), QString("BROBOT"));
        QCOMPARE(f.focusWidget(), f.OkButton);
    }

    // Dozens of decks may be installed: the list shows four at once, and more in a dialog made
    // taller.
    void DeckListShowsSeveralRowsAndGrowsWithTheDialog() {
        GameState s;
        StandInPictures pictures;
        ParametersDialog f(s, pictures.Source());
        QStringList names;
        for (int i = 1; i <= 45; ++i)
            names << QString("Колода %1").arg(i);
        f.SetDecks(names, 0);
        // The previews are set before the rows are measured, so the row height takes in any room
        // the pictures need.
        QPixmap preview(64, 44);
        preview.fill(Qt::red);
        for (int row = 0; row <= names.size(); ++row)
            f.SetDeckPreview(row, preview);
        f.show();
        const auto rowsShown = [&f] {
            // Whole-number division, so a row that is partly cut off does not count.
            return f.DeckList->viewport()->height() / f.DeckList->sizeHintForRow(0);
        };
        QVERIFY2(rowsShown() >= 4, qPrintable(QString::number(rowsShown())));
        const int before = rowsShown();
        // The dialog grows by three row heights but the list has to gain just two rows, which
        // leaves the layout up to a row of slack.
        f.resize(f.width(), f.height() + 3 * f.DeckList->sizeHintForRow(0));
        QVERIFY2(rowsShown() >= before + 2, qPrintable(QString::number(rowsShown())));
        QVERIFY(f.OkButton->geometry().bottom() < f.height());
        // The bottom of the list is mapped into the dialog's coordinates, since the list may sit
        // inside another widget and its own position would then be relative to that one.
        QVERIFY(f.OkButton->y() > f.DeckList->mapTo(&f, QPoint(0, f.DeckList->height())).y());
    }

    void TrackBarStaysWithinItsScale_data() {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("position");
        QTest::newRow("below") << -4 << 0;
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("within") << 7 << 7;
        QTest::newRow("top") << 10 << 10;
        QTest::newRow("above") << 35 << 10;  // a pause of 3.5 s read from a file
    }
    void TrackBarStaysWithinItsScale() {
        QFETCH(int, asked);
        QFETCH(int, position);
        GameState s;
        StandInPictures pictures;
        ParametersDialog f(s, pictures.Source());
        // A value off the scale is moved to the nearer end: 35 becomes 10, and the delay follows
        // the corrected position, 1000 and not 3500.
        f.SetSliderPosition(asked);
        QCOMPARE(f.SliderPosition(), position);
        QCOMPARE(f.Delay(), position * 100);
    }

    void KeysMoveTheSliderOneTenthAtATimeWithinItsEnds() {
        GameState s;
        StandInPictures pictures;
        ParametersDialog f(s, pictures.Source());
        // At each end one more step outwards is tried: Right at 10 stays at 10, and Left at 0
        // stays at 0 without wrapping round.
        QTest::keyClick(f.SpeedSlider, Qt::Key_End);
        QCOMPARE(f.SliderPosition(), 10);
        QTest::keyClick(f.SpeedSlider, Qt::Key_Right);
        QCOMPARE(f.SliderPosition(), 10);
        QTest::keyClick(f.SpeedSlider, Qt::Key_Left);
        QCOMPARE(f.SliderPosition(), 9);
        QTest::keyClick(f.SpeedSlider, Qt::Key_Home);
        QTest::keyClick(f.SpeedSlider, Qt::Key_Left);
        QCOMPARE(f.SliderPosition(), 0);
    }

    // The buttons are not matched to the design on opening, so both start enabled even at design
    // 1. The first click brings them into line, here by disabling the one that found nothing to go
    // back to.
    void BackButtonsStopAtTheFirstAndLastDesign() {
        GameState s;
        s.BackDesign = 1;
        StandInPictures pictures;
        ParametersDialog f(s, pictures.Source());
        f.show();
        QVERIFY(f.PreviousBackButton->isEnabled() &&
                f.NextBackButton->isEnabled());                   // untouched on opening
        QTest::mouseClick(f.PreviousBackButton, Qt::LeftButton);  // nothing before design 1
        QCOMPARE(s.BackDesign, 1);
        QVERIFY(!f.PreviousBackButton->isEnabled() && f.NextBackButton->isEnabled());
        const QStringList backs = {"BFISH", "BCASTLE", "BBUNT"};
        // Starting from design 1, the three clicks give designs 2, 3 and 4, hence i + 2.
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(f.NextBackButton, Qt::LeftButton);
            QCOMPARE(s.BackDesign, i + 2);
            QCOMPARE(pictures.Last(), backs[i]);
            QVERIFY(f.PreviousBackButton->isEnabled());
        }
        // Reaching design 4 disables the button at once, with no further click needed, and one
        // step back to 3 enables both again.
        QVERIFY(!f.NextBackButton->isEnabled());
        QTest::mouseClick(f.PreviousBackButton, Qt::LeftButton);
        QCOMPARE(s.BackDesign, 3);
        QCOMPARE(pictures.Last(), QString("BCASTLE"));
        QVERIFY(f.PreviousBackButton->isEnabled() && f.NextBackButton->isEnabled());
    }
};

QTEST_MAIN(ParametersDialogTest)
#include "parameters_dialog_test.moc"
