/*
 * Builds and runs the dialog that fetches one ICP analysis from a chosen laboratory and appends it
 * to the measurement log. Choosing a laboratory or typing leads to EICP_IDChange, which checks the
 * identifier and enables the import button. BtnStartImportClick then requests the reply, converts
 * it into pending_, asks the user to confirm it and changes the log last. FormShow fills in the
 * texts and clears an old refusal, so it has to run before the dialog is shown.
 */
#include "journal/ui/TFormICPImport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/AppState.h"
#include "core/BusyHook.h"
#include "core/FormatSettings.h"
#include "core/ui/Dialogs.h"
#include "core/ui/ImageLists.h"
#include "core/ui/PageContext.h"
#include "core/ui/PageKit.h"
#include "core/ui/widgets/Controls.h"
#include "core/ui/widgets/TextStyle.h"
#include "i18n/TextTable.h"
#include "journal/IcpImport.h"
#include "journal/IcpLabs.h"
#include "online/Endpoints.h"
#include "online/NimboTransport.h"
#include "storage/MeasurementFile.h"
#include "storage/TankSyncServices.h"

namespace {
// Rows of the text table.
constexpr int kRowCaption = 1961, kRowExplanation = 1943, kRowRejected = 1952, kRowIncomplete = 1953,
              kRowAdopt = 1955, kRowAnalysisDate = 1956, kRowImportedBefore = 1957, kRowImport = 1959,
              kRowVendors = 1960, kRowFindYour = 1966, kRowInDocuments = 1967, kRowOnlyNumbersIn = 1968,
              kRowOfProvider = 1969, kRowCorrectFormat = 1970;

// The laboratory's root and its access key (or time value) as the endpoint settings hold them.
QString RootOf(int vendor) {
    // Laboratories 2 and 3 are named and any other number falls to laboratory 1, the same fallback
    // as in KeyOf, so a root and its key stay paired.
    const EndpointSettings& e = Endpoints();
    return vendor == 2 ? e.IcpLabRoot2 : vendor == 3 ? e.IcpLabRoot3 : e.IcpLabRoot1;
}
QString KeyOf(int vendor) {
    const EndpointSettings& e = Endpoints();
    return vendor == 2 ? e.IcpLabKey2 : vendor == 3 ? e.IcpLabQueryValue3 : e.IcpLabKey1;
}
} // namespace

TFormICPImport::TFormICPImport(TPageContext& ctx, const TImageLists& images, QWidget* parent)
    : QDialog(parent), ctx_(ctx), images_(images) {
    setObjectName(QStringLiteral("FormICPImport"));
    setModal(true);
    auto* top = new QVBoxLayout(this);
    LICPExplanation = named(new QLabel(this), "LICPExplanation");
    LICPExplanation->setWordWrap(true);
    top->addWidget(LICPExplanation);

    auto* middle = new QHBoxLayout;
    RGICPVendor = named(new TRadioGroup(this), "RGICPVendor");
    QStringList items;
    // Laboratories count from 1 and radio items from 0: laboratory v sits at item v - 1, which
    // Vendor() turns back.
    for (int v = 1; v <= IcpLabCount; ++v) items << IcpLabRadioItem(v);
    RGICPVendor->setItems(items);
    middle->addWidget(RGICPVendor, 1);
    ImgICPVendorLogo = named(new TImage(this), "ImgICPVendorLogo");
    ImgICPVendorLogo->setFixedSize(images.ILICPVendor.size);
    middle->addWidget(ImgICPVendorLogo);
    top->addLayout(middle);

    auto* idRow = new QGridLayout;
    LICPID = named(new QLabel(this), "LICPID");
    EICP_ID = named(new QLineEdit(this), "EICP_ID");
    EICP_ID->setMinimumWidth(180);
    ImgCorrectAnalysisIDFormat = named(new TImage(this), "ImgCorrectAnalysisIDFormat");
    // The picture is set once; afterwards EICP_IDChange just shows or hides it.
    ImgCorrectAnalysisIDFormat->setPicture(images.ILGoodBad.entry(0));
    ImgCorrectAnalysisIDFormat->setFixedSize(images.ILGoodBad.size);
    BtnStartImport = named(new QPushButton(this), "BtnStartImport");
    BtnStartImport->setDefault(true);
    idRow->addWidget(LICPID, 0, 0);
    idRow->addWidget(EICP_ID, 0, 1);
    idRow->addWidget(ImgCorrectAnalysisIDFormat, 0, 2);
    idRow->addWidget(BtnStartImport, 0, 3);
    idRow->setColumnStretch(4, 1);
    LAnalysisRejected = named(new QLabel(this), "LAnalysisRejected");
    SetTextStyle(LAnalysisRejected, u"color: rgb(200, 40, 40); font-weight: bold;");
    LOnlyNumbers = named(new QLabel(this), "LOnlyNumbers");
    SetTextStyle(LOnlyNumbers, u"color: rgb(200, 40, 40);");
    LIDIsIncomplete = named(new QLabel(this), "LIDIsIncomplete");
    SetTextStyle(LIDIsIncomplete, u"color: #7a7a7a;");
    auto* notes = new QVBoxLayout;
    notes->addWidget(LAnalysisRejected);
    notes->addWidget(LOnlyNumbers);
    notes->addWidget(LIDIsIncomplete);
    idRow->addLayout(notes, 1, 1, 1, 4);
    top->addLayout(idRow);
    top->addStretch(1);

    connect(RGICPVendor, &TRadioGroup::Click, this, &TFormICPImport::RGICPVendorClick);
    connect(EICP_ID, &QLineEdit::textChanged, this, &TFormICPImport::EICP_IDChange);
    connect(BtnStartImport, &QPushButton::clicked, this, &TFormICPImport::BtnStartImportClick);
    RGICPVendor->setItemIndex(0);
    resize(620, 340);
}

// The clamp keeps the result usable as a laboratory number: item 1 gives 2, and an index of -1
// would give 0, which is raised to 1.
int TFormICPImport::Vendor() const { return std::clamp(RGICPVendor->ItemIndex() + 1, 1, IcpLabCount); }

// Takes the texts from the table at each call. Rejected is cleared before RGICPVendorClick because
// that ends in EICP_IDChange, which would otherwise show the refusal of an earlier request.
void TFormICPImport::FormShow() {
    setWindowTitle(UiText(kRowCaption));
    LICPExplanation->setText(UiText(kRowExplanation));
    LAnalysisRejected->setText(UiText(kRowRejected));
    LIDIsIncomplete->setText(UiText(kRowIncomplete));
    BtnStartImport->setText(UiText(kRowImport));
    RGICPVendor->setTitle(UiText(kRowVendors));
    for (int v = 1; v <= IcpLabCount; ++v) RGICPVendor->setItemCaption(v - 1, IcpLabRadioItem(v));
    Rejected = false;
    RGICPVendorClick();
}

void TFormICPImport::RGICPVendorClick() {
    const int vendor = Vendor();
    ImgICPVendorLogo->setPicture(images_.ILICPVendor.entry(vendor - 1));
    const QString name = UiText(IcpLabRuleOf(vendor).idNameRow);
    LICPID->setText(name);
    SetHint(LICPID, UiText(kRowFindYour) + name + UiText(kRowInDocuments));
    LOnlyNumbers->setText(UiText(kRowOnlyNumbersIn) + name + UiText(kRowOfProvider));
    SetHint(ImgCorrectAnalysisIDFormat, UiText(kRowCorrectFormat) + name);
    // The same identifier can pass for one laboratory and fail for another, so it is checked again
    // after a change of laboratory.
    EICP_IDChange();
    EICP_ID->setFocus();
}

void TFormICPImport::EICP_IDChange() {
    // 1. A refused request shows once, at the next check.
    LAnalysisRejected->setVisible(Rejected);
    // Cleared right after use: the message stands until the next check, which the next edit of the
    // identifier or change of laboratory brings.
    Rejected = false;
    // 2.-4. The laboratory's length rule and, for laboratory 2, digits only.
    const TIcpIdCheck check = IcpCheckIdentifier(Vendor(), EICP_ID->text());
    LOnlyNumbers->setVisible(check.onlyNumbers);
    // The button, the picture and the "incomplete" note hang on the same result, so the import can
    // be clicked just when the identifier is accepted.
    BtnStartImport->setEnabled(check.accepted());
    ImgCorrectAnalysisIDFormat->setVisible(check.accepted());
    LIDIsIncomplete->setVisible(!check.accepted());
}

void TFormICPImport::BtnStartImportClick() {
    AppState& state = ctx_.State;
    const int vendor = Vendor();
    // 1. The request for the trimmed identifier.
    int status = 0;
    QString reply;
    {
        // The block ends the busy state as soon as the reply is there, before a message box waits
        // for the user.
        BusyHookScope busy;
        reply = TNimboTransport::AskICPServer4Response(QString(), QString(), RootOf(vendor),
                                                       IcpRequestCommand(vendor, EICP_ID->text(), KeyOf(vendor)), &status);
    }
    // 2. The laboratory does not know the identifier, or refused the request.
    if (IcpRequestRejected(status, reply)) {
        // The flag is set before the check is called, so the refusal appears at once. The dialog
        // stays open for a corrected identifier.
        Rejected = true;
        EICP_IDChange();
        return;
    }
    // 3. The reply into the record that would follow the last.
    QStringList refused;
    // The record is converted into pending_, not into the log, so the exits below up to the append
    // leave the log unchanged.
    const TIcpConversion c = ICPJSON2LocalMeasurement(state, reply, vendor, pending_, &refused);
    if (c == TIcpConversion::LogFull) {
        MessageDlg(UiText(kRowIcpLogFull), mtWarning, mbOK);
        return;
    }
    const QString why = refused.join(QStringLiteral("\r\n"));
    if (c != TIcpConversion::Done) {
        // The reasons collected in refused follow the general error text on lines of their own;
        // without reasons that text stands alone.
        MessageDlg(UiText(kRowIcpImportError) + (why.isEmpty() ? QString() : QStringLiteral("\r\n") + why), mtWarning, mbOK);
        return;
    }
    // What the reply held that is not kept is said before the rest is adopted.
    if (!why.isEmpty()) MessageDlg(why, mtWarning, mbOK);
    // 4. The analysis date, confirmed.
    const TFormatSettings& f = DisplayFormatSettings();
    // The record holds its date in UTC; the user is asked about it in local time.
    const QString date = FormatShownDateTime(f.ShortDateFormat + QLatin1Char(' ') + f.LongTimeFormat, UTCToLocalTime(pending_.date));
    if (MessageDlg(UiText(kRowAnalysisDate) + QStringLiteral(": ") + date + QStringLiteral("\r\n") + UiText(kRowAdopt),
                   mtConfirmation, mbOK | mbCancel) != mrOk) {
        // Declining the date closes the whole dialog, while declining a repeated import further
        // down just returns to it.
        reject();
        return;
    }
    // 5. An analysis imported before (and not deleted since) is asked about again.
    if (FindImportedAnalysis(state, vendor, pending_.ICPAnalysisID) > 0 &&
        MessageDlg(UiText(kRowImportedBefore), mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    // 6. The record joins the log, which is saved, uploaded and shown.
    if (!state.LocalMeasurements.append(pending_)) {
        MessageDlg(UiText(kRowIcpLogFull), mtWarning, mbOK);
        return;
    }
    // The new record was appended at the end, so the log is sorted before it is saved and before
    // the journal draws it.
    SortLocalMeasurementData(state);
    SaveMeasurementsAndSynchronizeWithNimbo(state, SyncServices(ctx_));
    RepaintJournal();
    // Emptied for the next use of the dialog; the text change also runs the identifier check
    // again.
    EICP_ID->clear();
    accept();
}
