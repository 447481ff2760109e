#pragma once
// The results form of the salt calculator: twelve result pages, one shown per calculation, each
// a list of steps with the amounts beside them; the close button applies the values to the
// salinity page and, with the documentation box ticked, writes the action into the tank's log.
#include <QDialog>
#include <QHash>
#include <QString>
#include <array>

#include "salt/SaltCalc.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class TSaltingModel;

class TInfoSaltingForm : public QDialog {
    Q_OBJECT
public:
    TInfoSaltingForm(TSaltingModel& salting, QWidget* parent);

    // The values a page shows.
    enum Field {
        SaltAmount, SaltVolume, BulkDensityNote, FreshWater, SaltWater, RemoveWater, Exchange, Exchange2,
        Comp1Name, Comp1Volume, Comp1Weight, Comp2Name, Comp2Volume, Comp2Weight, ConcFresh, ConcTotal, ConcRemove,
        Dose, Product, ValuesAfter, Note, FieldCount
    };

    QStackedWidget* PCInfoSalting;
    QCheckBox* CBSaveAsDocumentation;
    QPushButton *BtnPrint, *BtnCLoseNCopyParameters;

    // Shows the result's page with its values, modally.
    int Execute(const TSaltCalcResult& result);
    // The label of a value on a page, nullptr where the page has none.
    QLabel* fieldLabel(int page, Field field) const;

    void FormShow();
    void BtnCLoseNCopyParametersClick();
    void CBSaveAsDocumentationClick();
    void BtnPrintClick();

private:
    void buildPage(int page);
    void fill(const TSaltCalcResult& r);

    TSaltingModel& salting_;
    TSaltCalcResult result_;
    std::array<std::array<QLabel*, FieldCount>, 12> fields_{};
    // The instruction memos of every page with their text rows.
    std::vector<std::pair<QLabel*, int>> memos_;
    std::vector<QLabel*> headers_; // captions of the value groups, with their rows as properties
};
