#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "dialog_test_support.h"
#include "table_fixture.h"
#include "ui/dialogs/help_context.h"
#include "ui/dialogs/parameters_dialog.h"

using namespace lumo;
using lumo::testing::StandInPictures;
using lumo::testing::Table;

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
        QCOMPARE(f.SliderPosition(), 3);
        QCOMPARE(f.Delay(), 300);
        f.show();
        QCOMPARE(pictures.Last(), QString("BROBOT"));
        QCOMPARE(f.focusWidget(), f.OkButton);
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
        f.SetSliderPosition(asked);
        QCOMPARE(f.SliderPosition(), position);
        QCOMPARE(f.Delay(), position * 100);
    }

    void KeysMoveTheSliderOneTenthAtATimeWithinItsEnds() {
        GameState s;
        StandInPictures pictures;
        ParametersDialog f(s, pictures.Source());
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

    void BackButtonsStopAtTheFirstAndLastDesign() {
        GameState s;
        s.BackDesign = 1;
        StandInPictures pictures;
        ParametersDialog f(s, pictures.Source());
        f.show();
        QVERIFY(f.leftButton->isEnabled() && f.rightButton->isEnabled());  // untouched on opening
        QTest::mouseClick(f.leftButton, Qt::LeftButton);  // nothing before design 1
        QCOMPARE(s.BackDesign, 1);
        QVERIFY(!f.leftButton->isEnabled() && f.rightButton->isEnabled());
        const QStringList backs = {"BFISH", "BCASTLE", "BBUNT"};
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(f.rightButton, Qt::LeftButton);
            QCOMPARE(s.BackDesign, i + 2);
            QCOMPARE(pictures.Last(), backs[i]);
            QVERIFY(f.leftButton->isEnabled());
        }
        QVERIFY(!f.rightButton->isEnabled());
        QTest::mouseClick(f.leftButton, Qt::LeftButton);
        QCOMPARE(s.BackDesign, 3);
        QCOMPARE(pictures.Last(), QString("BCASTLE"));
        QVERIFY(f.leftButton->isEnabled() && f.rightButton->isEnabled());
    }

    void ClosingPutsTheNewBackOnTheStockAndTheClosedHands() {
        Table t(3, 1);
        t.state.CardsClosed[2] = 1;
        t.Hand(1, {1, 2});
        t.Hand(2, {10, 11});
        t.state.AnimDelay = 350;  // from a file: not on the scale
        StandInPictures pictures;
        ParametersDialog f(t.state, pictures.Source());
        f.rightButtonClick();
        t.state.AnimDelay = f.Delay();  // as the window takes the dialog's answer
        t.engine.ShowBackDesign();
        QCOMPARE(t.state.AnimDelay, 300);
        QCOMPARE(t.view.shown[kStockImage], std::string("BFISH"));
        QCOMPARE(t.view.shown[HandImage(2, 1)], std::string("BFISH"));
        QCOMPARE(t.view.shown[HandImage(2, 2)], std::string("BFISH"));
        QVERIFY(!t.view.shown.count(HandImage(2, 3)));  // an empty slot stays empty
        QVERIFY(!t.view.shown.count(HandImage(1, 1)));  // an open hand is not touched
    }

    void AfterTheRoundTheTurnedUpHandsStayFaceUp() {
        Table t(3, 1);
        t.state.CardsClosed[2] = 1;
        t.Hand(2, {10, 11});
        t.state.RoundOver = true;
        t.state.StockArmed = kStockDisarmed;
        StandInPictures pictures;
        ParametersDialog f(t.state, pictures.Source());
        f.rightButtonClick();
        f.rightButtonClick();
        t.engine.ShowBackDesign();
        QVERIFY(!t.view.shown.count(HandImage(2, 1)));
        // A stock that takes no click keeps looking so.
        QCOMPARE(t.view.shown[kStockImage], std::string("BCASTLE2"));
    }
};

QTEST_MAIN(ParametersDialogTest)
#include "parameters_dialog_test.moc"
