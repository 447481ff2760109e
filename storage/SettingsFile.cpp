#include "storage/SettingsFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <unistd.h>

#include "core/Files.h"
#include "core/Identifiers.h"
#include "core/Numbers.h"
#include "core/SafePath.h"
#include "core/ServiceClock.h"
#include "core/SyncedRecord.h"
#include "core/Texts.h"
#include "core/Units.h"
#include "i18n/TextTable.h"
#include "storage/BackupArchive.h"
#include "storage/DataFolder.h"
#include "storage/InstanceLock.h"
#include "storage/RecordLine.h"
#include "storage/TankLine.h"
#include "storage/TankUploadList.h"
#include "storage/TextFile.h"
#include "tables/NoPoXRecipes.h"
#include "tables/RaisingSalts.h"

const QString kSettingsFileName = QStringLiteral("Korvi.ini");
namespace {
constexpr int kDataFolderLine = 161; // the data folder
} // namespace
const QString kProtectedLineMarker = QStringLiteral("{OrloSecret}");

namespace {
constexpr int kLastRecipeNr = 140;
constexpr int kSettingsTabCount = 10;
constexpr int kLineCopiedIntoTanks = 270; // the last line of the pages' values that every tank slot takes
constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

const QString kReportHeading = QStringLiteral("There have been errors interpreting the Ini-File!");
constexpr int kRowSecretsUnavailable = 2040, kRowDamagedFileKept = 2041, kRowSettingsNotSaved = 2042;
constexpr int kRowFolderNotCreated = 2015;

// Lines whose text the error report never shows: the proxy user and password, the account name
// and its password.
bool IsMaskedLine(int line) { return line == 674 || line == 675 || line == 749 || line == 750; }

// A real line: a value that is not a number (NaN, an infinity) is written as no number at all,
// an empty text, which reads as "no value" and leaves the line's store as it was. A finite value
// is written in full; one so large that its 15 digits would round beyond the range of a real is
// written as the largest that does not.
QString Real(double v) {
    if (!std::isfinite(v)) return {};
    constexpr double kLargestWritten = 1.79769313486231e308;
    return FormatRealGeneral(std::clamp(v, -kLargestWritten, kLargestWritten));
}

// The real a line or a piece of one holds; false for an empty text (or blanks only), which holds
// no value. Any other text reads as ParseFloatLenient reads it, 0 when it cannot be read.
bool ReadReal(QStringView text, double& v) {
    if (text.trimmed().isEmpty()) return false;
    v = ParseFloatLenient(text);
    return true;
}

double RoundedWhole(double v) { return std::nearbyint(v); }

// The first value of a blank-separated group: the text before the first blank, which the rest
// of the line then loses. false (and nothing taken) when there is no blank.
bool TakePiece(QStringView& rest, QStringView& piece) {
    const qsizetype blank = rest.indexOf(QLatin1Char(' '));
    if (blank < 0) return false;
    piece = rest.left(blank);
    rest = rest.mid(blank + 1);
    return true;
}

// Three values on one line: first, second, and the rest of the line as the third.
template <class T>
bool ReadThree(const QString& text, T& a, T& b, T& c) {
    auto readOne = [](QStringView t, T& out) -> bool {
        if constexpr (std::is_same_v<T, int>) {
            return ReadIniInt(t, out);
        } else {
            ReadReal(t, out);
            return true;
        }
    };
    QStringView rest = text, piece;
    if (TakePiece(rest, piece) && !readOne(piece, a)) return false;
    if (TakePiece(rest, piece) && !readOne(piece, b)) return false;
    return readOne(rest, c);
}

template <class T>
QString WriteThree(T a, T b, T c) {
    if constexpr (std::is_same_v<T, int>) {
        return IntToField(a) + QLatin1Char(' ') + IntToField(b) + QLatin1Char(' ') + IntToField(c);
    } else {
        return Real(a) + QLatin1Char(' ') + Real(b) + QLatin1Char(' ') + Real(c);
    }
}

// A line in the protected form of another system: a short marker, then a long Base64 block
// whose bytes are no text. It reads as no password, never as the decoded bytes.
bool IsForeignProtectedForm(const QString& line) {
    const QString text = line.trimmed();
    auto isBase64Char = [](QChar c) {
        return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
               (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char('/') ||
               c == QLatin1Char('=');
    };
    qsizetype markerEnd = -1;
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        if (!isBase64Char(text[i])) {
            markerEnd = i;
            break;
        }
    if (markerEnd < 0 || markerEnd >= 24) return false;
    const QString block = text.mid(markerEnd + 1);
    if (block.size() < 80) return false;
    const auto bytes = QByteArray::fromBase64Encoding(block.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes) return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8(*bytes);
    if (utf8.hasError()) return true;
    for (const QChar c : decoded)
        if (c.unicode() < 0x20) return true;
    return false;
}

// The older form of the service password: Base64 of its UTF-8 bytes. false when the text is
// not that.
bool DecodeOldBase64Password(const QString& text, QString& password) {
    const QByteArray raw = text.trimmed().toLatin1();
    if (raw.isEmpty()) {
        password.clear();
        return true;
    }
    const auto result = QByteArray::fromBase64Encoding(raw, QByteArray::AbortOnBase64DecodingErrors);
    if (!result || raw.size() % 4 != 0) return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8(*result);
    if (utf8.hasError()) return false;
    for (const QChar c : decoded)
        if (c.unicode() < 0x20) return false;
    password = decoded.trimmed();
    return true;
}
} // namespace

// ---- Value forms ----

bool ReadIniBool(const QString& text) { return text.trimmed() == QLatin1String("TRUE"); }

bool ReadIniInt(QStringView text, int& value) { return FieldToInt(text, value); }

bool ReadIniInt64(const QString& text, qint64& value) {
    static const QRegularExpression re(QStringLiteral("^ *[-+]?[0-9]+$"));
    if (!re.match(text).hasMatch()) return false;
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (ok) value = v;
    return ok;
}

namespace {

// The number of `count` digits at text[at], -1 when one of them is no digit.
int digitsAt(QStringView text, qsizetype at, int count) {
    int v = 0;
    for (qsizetype k = at; k < at + count; ++k) {
        const char16_t c = text[k].unicode();
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// The two forms the file is written in, "DD/MM/YYYY" and "DD/MM/YYYY hh:nn:ss", are read here
// directly, to the same parts as the pattern of ReadIniDateTime gives them; false for any other
// text, which is left to the pattern.
bool readWrittenDateTime(QStringView text, TDateTimeParts& p) {
    if (text.size() != 10 && text.size() != 19) return false;
    if (text[2] != QLatin1Char('/') || text[5] != QLatin1Char('/')) return false;
    p.day = digitsAt(text, 0, 2);
    p.month = digitsAt(text, 3, 2);
    p.year = digitsAt(text, 6, 4);
    p.hour = p.minute = p.second = 0;
    if (text.size() == 19) {
        if (text[10] != QLatin1Char(' ') || text[13] != QLatin1Char(':') || text[16] != QLatin1Char(':')) return false;
        p.hour = digitsAt(text, 11, 2);
        p.minute = digitsAt(text, 14, 2);
        p.second = digitsAt(text, 17, 2);
    }
    return p.day >= 0 && p.month >= 0 && p.year >= 0 && p.hour >= 0 && p.minute >= 0 && p.second >= 0;
}

} // namespace

bool ReadIniDateTime(const QString& text, TDateTime& value) {
    TDateTimeParts written;
    if (readWrittenDateTime(text, written)) return TryEncodeDateTime(written, value);
    static const QRegularExpression re(QStringLiteral(
        "^\\s*([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})(?:\\s+([0-9]{1,2}):([0-9]{1,2})(?::([0-9]{1,2}))?)?\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) return false;
    TDateTimeParts p;
    p.day = m.captured(1).toInt();
    p.month = m.captured(2).toInt();
    p.year = m.captured(3).toInt();
    p.hour = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    p.minute = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    p.second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    return TryEncodeDateTime(p, value);
}

// ---- The file ----

TSettingsFile::TSettingsFile(TSettingsModel& model, AppState& state, SecretStore& secrets)
    : TSettingsFile(model, state, secrets, ownLoader_) {}

TSettingsFile::TSettingsFile(TSettingsModel& model, AppState& state, SecretStore& secrets, TSettingsLoader& loader)
    : ownLoader_(model, state), Loader(loader), model_(model), state_(state), secrets_(secrets) {
    buildTable();
    model_.RevealPassword = [this](TProtectedValue& v) { return password(v); };
    model_.StorePassword = [this](TProtectedValue& v, const QString& value) { setPassword(v, value); };
}

TSettingsFile::~TSettingsFile() {
    model_.RevealPassword = nullptr;
    model_.StorePassword = nullptr;
}

void TSettingsFile::set(int line, LineRule rule) { table_[line] = std::move(rule); }

// The line table. Each line's writer and reader sit side by side; a line without a reader is
// written and skipped when read.
void TSettingsFile::buildTable() {
    table_.assign(kSettingsLineCount + 1, {});
    TSettingsModel& m = model_;

    auto spare = [&](int line, const QString& text) { set(line, {[text] { return text; }, {}}); };
    auto real = [&](int line, double& v, std::function<void()> after = {}) {
        set(line, {[&v] { return Real(v); }, [&v, after](const QString& t) {
                       ReadReal(t, v);
                       if (after) after();
                       return true;
                   }});
    };
    auto realDef = [&](int line, double& v, double def) {
        set(line, {[&v] { return Real(v); }, [&v, def](const QString& t) {
                       v = ParseFloatLenientDef(t, def);
                       return true;
                   }});
    };
    // A real with a substitute: below `below` it becomes `substitute`.
    auto realMin = [&](int line, double& v, double below, double substitute, std::function<void()> after = {}) {
        real(line, v, [&v, below, substitute, after] {
            if (v < below) v = substitute;
            if (after) after();
        });
    };
    auto realRounded = [&](int line, double& v) { real(line, v, [&v] { v = RoundedWhole(v); }); };
    auto integer = [&](int line, int& v, std::function<void()> after = {}) {
        set(line, {[&v] { return IntToField(v); }, [&v, after](const QString& t) {
                       int r = 0;
                       if (!ReadIniInt(t, r)) return false;
                       v = r;
                       if (after) after();
                       return true;
                   }});
    };
    // The chosen item of a list of `items` entries (-1, nothing chosen, only where allowNone): a
    // number outside leaves the list as it was, so that no index from a file reaches beyond its list.
    auto index = [&](int line, int& v, int items, bool allowNone, std::function<void()> after = {}) {
        set(line, {[&v] { return IntToField(v); }, [&v, items, allowNone, after](const QString& t) {
                       int r = 0;
                       if (!ReadIniInt(t, r)) return false;
                       if (r >= (allowNone ? -1 : 0) && r < items) v = r;
                       if (after) after();
                       return true;
                   }});
    };
    auto boolean = [&](int line, bool& v, std::function<void()> after = {}) {
        set(line, {[&v] { return BoolToIniStr(v); }, [&v, after](const QString& t) {
                       v = ReadIniBool(t);
                       if (after) after();
                       return true;
                   }});
    };
    // Texts: a line break inside one would end its line and shift every later line, so texts are
    // written in the form of the record lines' free texts (line breaks as "<@CR@>"), which leaves
    // every text without line breaks, "|>" or "<@" as it stands.
    auto text = [&](int line, QString& v, bool trimmed = false) {
        set(line, {[&v, trimmed] { return EncodeRecordText(trimmed ? v.trimmed() : v); }, [&v, trimmed](const QString& t) {
                       v = DecodeRecordText(trimmed ? t.trimmed() : t);
                       return true;
                   }});
    };
    auto writtenOnly = [&](int line, std::function<QString()> w) { set(line, {std::move(w), {}}); };
    auto dateTime = [&](int line, TDateTime& v) {
        set(line, {[&v] { return DateTimeToField(v); }, [&v](const QString& t) { return ReadIniDateTime(t, v); }});
    };
    auto alkTwins = [](double& dkh, double& meq, double& ppm) {
        return [&dkh, &meq, &ppm] {
            meq = dKH2Alkalinity(dkh);
            ppm = dKH2AlkPPM(dkh);
        };
    };

    // Lines 1-29.
    realMin(1, m.SESalinity, 1, 34.8);
    realMin(2, m.SETemp, 2, 25.0, [&m] { m.SETempF = Celsius2Fahrenheit(m.SETemp); });
    realMin(3, m.SEDensity, 1.001, 1.02319);
    realDef(4, m.SaltTargetDensity, 1.02319);
    realDef(5, m.SaltActualDensity, 1.02319);
    realDef(6, m.SaltTargetPsu, 34.8);
    realDef(7, m.SaltActualPsu, 34.8);
    real(8, m.SESWTemp, [&m] { m.SESWTempF = Celsius2Fahrenheit(m.SESWTemp); });
    for (int l : {9, 10, 11, 13, 15, 17, 19}) spare(l, QStringLiteral("0"));
    index(12, m.RGInputFormatSalinity, 4, false);
    // The salt chosen now is written; a row of the salt table is read (whether an own salt's row
    // is in use is known after line 701).
    set(14, {[this, &m] {
                 m.CurrentSaltNr = state_.CurrentSaltNr;
                 return IntToField(m.CurrentSaltNr);
             },
             [this, &m](const QString& t) {
                 int v = 0;
                 if (!ReadIniInt(t, v)) return false;
                 m.CurrentSaltNr = v < 0 || v >= kSaltTableSize ? kDefaultSaltNr : v;
                 state_.CurrentSaltNr = m.CurrentSaltNr;
                 return true;
             }});
    real(16, m.SEActualMG);
    real(18, m.SEActualCa);
    writtenOnly(20, [&m] { return IntToField(m.LastMenuPage); });
    real(21, m.SaltTargetCond);
    real(22, m.SaltActualCond);
    // The language: written through the real form (the same digits); a number outside 1..7
    // leaves the language the program started with.
    set(23, {[] { return Real(Language); }, [](const QString& t) {
                 int v = 0;
                 if (!ReadIniInt(t, v)) return false;
                 if (v >= 1 && v <= kLanguageCount) SetCurrentLanguage(v);
                 return true;
             }});
    real(24, m.MyStdSal);
    real(25, m.MyStdDens);
    real(26, m.MyStdCond, [&m] { if (m.MyStdCond < 10) m.MyStdCond *= 10; });
    real(27, m.MyStdMg);
    real(28, m.MyStdCa);
    real(29, m.MyStdTemp, [&m] { m.MyStdTempF = Celsius2Fahrenheit(m.MyStdTemp); });

    // Lines 30-79: volume, water-change volume and name of each slot.
    for (int t = 0; t < MaxTanks; ++t) {
        TTAnkRec& tank = state_.TankList[t];
        set(30 + t, {[&tank] { return Real(tank.Vol) + QLatin1Char(' ') + Real(tank.WWvol) + QLatin1Char(' ') + EncodeRecordText(tank.name); },
                     [&tank, &m](const QString& line) {
                         QStringView rest = line, piece;
                         if (TakePiece(rest, piece)) ReadReal(piece, tank.Vol);
                         if (TakePiece(rest, piece)) ReadReal(piece, tank.WWvol);
                         tank.name = DecodeRecordText(rest.toString());
                         if (!tank.name.isEmpty()) m.TankChooser.append(tank.name);
                         return true;
                     }});
    }

    // Lines 80-270.
    integer(80, m.SelectedTankAtStart, [&m] {
        if (m.SelectedTankAtStart < -1 || m.SelectedTankAtStart >= MaxTanks) m.SelectedTankAtStart = -1;
    });
    spare(81, QStringLiteral("FALSE"));
    integer(82, m.RGGraphDisplay);
    integer(83, m.RGGraphYAxis);
    integer(84, m.CBOptValues);
    real(85, m.EntryDensity);
    real(86, m.EntryPsu);
    real(87, m.EntryCond);
    {
        double* r88[] = {&m.MinSal, &m.MaxSal, &m.MinDens, &m.MaxDens, &m.MinCond, &m.MaxCond, &m.MinMg, &m.MaxMg, &m.MinCa, &m.MaxCa,
                         &m.MyN2, &m.MinN2, &m.MaxN2, &m.MyN3, &m.MinN3, &m.MaxN3, &m.MyPhos, &m.MinPhos, &m.MaxPhos};
        for (int i = 0; i < 19; ++i) real(88 + i, *r88[i]);
    }
    real(107, m.MyStdKh, alkTwins(m.MyStdKh, m.MyStdALk, m.MyStdAlkPPM));
    real(108, m.MinKh, alkTwins(m.MinKh, m.MinAlk, m.MinAlkPPM));
    real(109, m.MaxKh, alkTwins(m.MaxKh, m.MaxAlk, m.MaxAlkPPM));
    {
        double* r110[] = {&m.MyAmmo, &m.MinAmmo, &m.MaxAmmo, &m.MypH, &m.MinPh, &m.MaxPh,
                          &m.MySi, &m.MinSi, &m.MaxSi, &m.MyStro, &m.MinStro, &m.MaxStro};
        for (int i = 0; i < 12; ++i) real(110 + i, *r110[i]);
    }
    set(122, {[this] { return IntToField(state_.Units.System); }, [this, &m](const QString& t) {
                  int v = 0;
                  if (!ReadIniInt(t, v)) return false;
                  if (v == 1 || v == 2) {
                      state_.Units.System = v;
                      m.RB_SI_Units = v == 1;
                      m.RB_US_Units = v == 2;
                  }
                  return true;
              }});
    writtenOnly(123, [&m] { return Real(m.SETemp); });
    index(124, m.CInputAlkalinity, 3, true, [this, &m] {
        // The handler's own effect, which line 195 relies on: the unit follows the item.
        if (m.CInputAlkalinity >= 0 && m.CInputAlkalinity <= 2) state_.Units.Alkalinity = m.CInputAlkalinity + 1;
        Q_EMIT Loader.alkalinityUnitRead();
    });
    real(125, m.SEActualAlkdKH, alkTwins(m.SEActualAlkdKH, m.SEActualAlkmEq, m.SEActualAlkPPM));
    for (int l : {126, 127, 128, 131, 132, 133, 135, 137, 138, 139}) spare(l, QStringLiteral("0"));
    boolean(129, m.CBCa);
    boolean(130, m.CBAlk);
    boolean(134, m.CBMg);
    boolean(136, m.SaltConversionPanelOpen);
    real(140, m.UserMaxCaPerDay);
    real(141, m.UserMaxMgPerDay);
    real(142, m.UserMaxAlkPerDay);
    integer(143, m.WindowLeft);
    integer(144, m.WindowTop);
    boolean(145, m.CBAutoUpdateAtStart);
    realMin(146, m.SERelDensTemp, 2, 25.0, [&m] { m.SERelDensTempF = Celsius2Fahrenheit(m.SERelDensTemp); });
    realMin(147, m.SERelDensity, 1.001, 1.02617);
    real(148, m.SaltTargetRelDensity);
    real(149, m.SaltActualRelDensity);
    real(150, m.EntryRelDensity);
    real(151, m.MyStdDensRel);
    real(152, m.MinDensRel);
    real(153, m.MaxDensRel);
    for (int l : {154, 156, 158, 159, 160, 164, 165, 166, 167, 168, 169, 170, 171, 173, 174, 175, 176, 180, 185, 192, 197, 198,
                  200, 201, 202, 204, 205, 225, 247, 250, 251, 252, 253, 259})
        spare(l, QStringLiteral("0"));
    spare(155, QStringLiteral("False"));
    boolean(157, m.CBShowWarnings);
    // The data folder: taken only when it is an existing folder.
    set(kDataFolderLine, {[&m] { return m.DataFolder; }, [this, &m](const QString& line) {
                  QString t = line;
                  // A move of the data that a kill cut short is completed or undone first: its
                  // journal knows where the data are, whatever the file says.
                  const DataMoveRecovery moved = RecoverInterruptedMove(Folders.SettingsFolder);
                  if (!moved.Notice.isEmpty()) Q_EMIT Loader.notice(moved.Notice);
                  if (!moved.DataFolder.isEmpty()) t = moved.DataFolder;
                  MovePending = moved.Pending;
                  HeldMoveLockFile = moved.HeldLockFile;
                  if (!moved.HeldLockFile.isEmpty()) {
                      // Another program is at work on those data: the start ends without them.
                      m.DataFolder = t;
                      Q_EMIT Loader.dataFolderRead();
                      return true;
                  }
                  // A restore into that folder that a crash cut short is put right first, unless
                  // another program runs on the folder.
                  if (!t.isEmpty() && QDir::isAbsolutePath(t)) {
                      TInstanceLock::State lock = TInstanceLock::State::Held;
                      if (QFileInfo(t).isDir()) DataFolderLocks().Hold(t, &lock);
                      if (lock != TInstanceLock::State::HeldByOther) {
                          const QString recovered = RecoverInterruptedRestore(t);
                          if (!recovered.isEmpty()) Q_EMIT Loader.notice(recovered);
                      }
                  }
                  if (!t.isEmpty() && QDir::isAbsolutePath(t) && QFileInfo(t).isDir()) m.DataFolder = t;
                  Q_EMIT Loader.dataFolderRead();
                  return true;
              }});
    index(162, m.CBoxCalDisplay, 4, true);
    spare(163, QStringLiteral("TRUE"));
    index(172, m.PageControl2, kSettingsTabCount, false);
    realRounded(177, m.ESaltActualCa);
    real(178, m.ESaltActualKH);
    realRounded(179, m.ESaltActualMg);
    integer(181, m.CalRepeatDays);
    boolean(182, m.CalSaveRepeating);
    integer(183, m.Line183Value);
    index(184, m.CBoxDoneDate, 3, true);
    for (int i = 0; i < 3; ++i) {
        integer(186 + i, m.TimerSeconds[i]);
        integer(189 + i, m.TimerMinutes[i]);
    }
    integer(193, m.SECANrOfDays);
    real(194, m.SECaPerDay);
    // Alkalinity per day, in dKH: into the control of the alkalinity unit in use.
    set(195, {[&m] { return Real(m.SEAlkPerDay); }, [this, &m](const QString& t) {
                  double v = 0;
                  if (!ReadReal(t, v)) return true;
                  // The editor of another unit gives the dKH editor its value back, as its change
                  // handler does: the line is written from that, whether or not the page was made.
                  switch (state_.Units.Alkalinity) {
                  case 1: m.SEAlkPerDay = v; break;
                  case 2: m.SEAlkPerDayMeq = dKH2Alkalinity(v), m.SEAlkPerDay = v; break;
                  case 3: m.SEAlkPerDayPPM = dKH2AlkPPM(v), m.SEAlkPerDay = v; break;
                  default: break;
                  }
                  return true;
              }});
    real(196, m.SEMgPerDay);
    real(199, m.OwnRecipe.Ca);
    real(203, m.OwnRecipe.Salt);
    {
        int* sizes[] = {&m.SECanSizeCa, &m.SECanSizeAlk, &m.SECanSizeMg, &m.SECanSizeSalt};
        int TTAnkRec::*tankFields[] = {&TTAnkRec::ContainerSizeC, &TTAnkRec::ContainerSizeA, &TTAnkRec::ContainerSizeM,
                                  &TTAnkRec::ContainerSizeF};
        for (int i = 0; i < 4; ++i) {
            int* size = sizes[i];
            int TTAnkRec::*field = tankFields[i];
            integer(206 + i, *size, [this, size, field] {
                for (TTAnkRec& tank : state_.TankList) tank.*field = *size;
            });
        }
    }
    for (int i = 0; i < 5; ++i) {
        text(210 + i, m.TimerNames[i]);
        boolean(220 + i, m.TimerAutostart[i]);
    }
    integer(215, m.TimerSeconds[3]);
    integer(216, m.TimerSeconds[4]);
    integer(217, m.TimerMinutes[3]);
    integer(218, m.TimerMinutes[4]);
    boolean(219, m.TimerStartMarked);
    // The recipe in use is written; read, it becomes the recipe in use (an unreadable or unknown
    // number reads as the standard recipe), which the step after line 270 gives every tank.
    set(226, {[this, &m] {
                  const int v = state_.CurrentCamRecipeNr;
                  m.CurrentCamRecipeNr = v < 0 || v > kLastRecipeNr ? kDefaultRecipeNr : v;
                  return IntToField(m.CurrentCamRecipeNr);
              },
              [this, &m](const QString& t) {
                  int v = kDefaultRecipeNr;
                  if (!ReadIniInt(t, v) || v < 0 || v > kLastRecipeNr) v = kDefaultRecipeNr;
                  m.CurrentCamRecipeNr = v;
                  state_.CurrentCamRecipeNr = v;
                  Q_EMIT Loader.recipeInUseRead();
                  return true;
              }});
    integer(227, m.OwnRecipe.Def_Ca_Alk_Mode);
    real(228, m.OwnRecipe.Def_NaHCO3_Ratio);
    real(229, m.OwnRecipe.Def_MGCl2_Ratio);
    boolean(230, m.OwnRecipe.NaCl_free_salt);
    integer(231, m.UserAlkDoseSpeed);
    index(232, m.RGCAMConcentrationMode, 3, false);
    for (int i = 0; i < 3; ++i) {
        boolean(233 + i, m.OwnRecipe.AddTrace[i + 1]);
        text(236 + i, m.OwnRecipe.TraceText[i + 1]);
        integer(239 + i, m.OwnRecipe.AddToContainerNr[i + 1]);
        real(242 + i, m.OwnRecipe.Amount_per1L[i + 1]);
    }
    integer(245, m.SEAlkNrOfDays);
    integer(246, m.SEMgNrOfDays);
    real(248, m.OwnRecipe.Alk);
    real(249, m.OwnRecipe.MG);
    real(254, m.SECanSizeCaFract);
    real(255, m.SECanSizeAlkFract);
    real(256, m.SECanSizeMgFract);
    real(257, m.SECanSizeSaltFract);
    integer(258, m.ComboRaiseNO3, [&m] { if (m.ComboRaiseNO3 < 0 || m.ComboRaiseNO3 >= kNo3RaisingSaltCount) m.ComboRaiseNO3 = 0; });
    writtenOnly(260, [&m] { return IntToField(m.LastMenuPage); });
    spare(261, QString());
    index(262, m.RGFreshwater, 2, false);
    integer(263, m.SE_TapwaterCa);
    integer(264, m.SE_TapwaterMg);
    real(265, m.SE_TapwaterKH);
    boolean(266, m.CBSaltAdaptCAM);
    index(267, m.RGChangeDPISettings, 4, false);
    real(268, m.MyK);
    real(269, m.MinK);
    real(kLineCopiedIntoTanks, m.MaxK, [this] { stepAfterLine270(); });

    // Lines 271-670 and 1108-1157: three values per slot.
    for (int t = 0; t < MaxTanks; ++t) {
        TTAnkRec& k = state_.TankList[t];
        auto threeReals = [&](int first, double& a, double& b, double& c) {
            set(first + t, {[&a, &b, &c] { return WriteThree(a, b, c); }, [&a, &b, &c](const QString& s) { return ReadThree(s, a, b, c); }});
        };
        auto threeInts = [&](int first, int& a, int& b, int& c) {
            set(first + t, {[&a, &b, &c] { return WriteThree(a, b, c); }, [&a, &b, &c](const QString& s) { return ReadThree(s, a, b, c); }});
        };
        threeReals(271, k.salTarget, k.SalMin, k.SalMax);
        threeReals(321, k.densityTarget, k.DensMin, k.DensMax);
        threeReals(371, k.conductivityTarget, k.CondMin, k.CondMax);
        threeReals(421, k.DensRel, k.DensRelMin, k.DensRelMax);
        threeInts(471, k.CaTarget, k.CaMin, k.CaMax);
        threeReals(521, k.dKHTarget, k.dKHMin, k.dKHMax);
        threeReals(571, k.AlkTarget, k.AlkMin, k.AlkMax);
        threeInts(621, k.MgTarget, k.MgMin, k.MgMax);
        threeReals(1108, k.AlkPPMTarget, k.AlkPPMMin, k.AlkPPMMax);
    }

    // Lines 671-755.
    boolean(671, m.CBUseProxy);
    text(672, m.EProxyServer, true);
    text(673, m.EProxyPort, true);
    text(674, m.EProxyUsername, true);
    set(675, {[this, &m] { return protectedLine(m.EProxyPassword, QStringLiteral("proxy")); },
              [this, &m](const QString& t) {
                  readProtectedLine(m.EProxyPassword, t, false);
                  return true;
              }});
    for (int i = 0; i < kMaxOwnSalts; ++i) {
        TSaltRec& s = m.MySalts[i];
        text(676 + i, s.name);
        real(681 + i, s.SalFact);
        real(686 + i, s.Ca);
        real(691 + i, s.MG);
        real(696 + i, s.dKH);
    }
    // There are five own rows: the count is bounded as it is read; a larger one fails line 702.
    integer(701, m.MySaltCount, [this, &m] {
        ownSaltCountTooLarge_ = m.MySaltCount > kMaxOwnSalts;
        m.MySaltCount = std::clamp(m.MySaltCount, 0, kMaxOwnSalts);
    });
    // The salt list's item (applied after reading), then the own salts into the salt table.
    set(702, {[&m] { return IntToField(m.CBoxSalt); }, [this, &m](const QString& t) {
                  int v = 0;
                  if (!ReadIniInt(t, v)) return false;
                  // An item of the salt list: the built-in rows and the own salts.
                  if (v >= -1 && v < kSaltTableSize) {
                      m.CBoxSalt = v;
                      m.CBoxSaltRead = true;
                  }
                  for (TSaltRec& s : m.MySalts) s.MySalt = true;
                  return !ownSaltCountTooLarge_;
              }});
    spare(703, QString());
    boolean(704, m.SaveWPsDefault);
    boolean(705, m.SaveCommentDefault);
    index(706, m.CBCorrectionWP_Mode, 2, true, [this] { Q_EMIT Loader.correctionModeRead(); });
    for (int i = 0; i < 7; ++i) {
        boolean(707 + i, m.CBCalibrate[i]);
        real(714 + i, m.SERefTarget[i]);
        real(721 + i, m.SERefMeasured[i]);
    }
    for (int slot = 1; slot <= 14; ++slot) real(727 + slot, m.ParamDefaults[slot]);
    index(742, m.CBoxDocuGridDisplay, 4, true);
    spare(743, QStringLiteral("TRUE"));
    integer(744, m.ChartLeft);
    integer(745, m.ChartTop);
    integer(746, m.ChartWidth);
    integer(747, m.ChartHeight);
    boolean(748, m.ChartMaximised);
    text(749, m.ENimboUsername, true);
    set(750, {[this, &m] { return protectedLine(m.ENimboPassword, QStringLiteral("nimbo")); },
              [this, &m](const QString& t) {
                  readProtectedLine(m.ENimboPassword, t, true);
                  return true;
              }});
    index(751, m.RGSaveDataIn, 2, false);
    set(752, {[&m] { return m.LastTankID; }, [&m](const QString& t) {
                  if (!t.isEmpty()) m.LastTankID = t;
                  return true;
              }});
    real(753, m.MyIod);
    real(754, m.MinIod);
    real(755, m.MaxIod);

    // Lines 756-1055: identifiers and the tank record line of each slot.
    for (int t = 0; t < MaxTanks; ++t) {
        TTAnkRec& k = state_.TankList[t];
        auto ident = [&](int first, QString& v, bool newWhenEmpty) {
            set(first + t, {[&v] { return v; }, [&v, newWhenEmpty](const QString& s) {
                                if (!s.isEmpty()) v = StripBrackets(s, false, false, true);
                                else if (newWhenEmpty) v = CreateGuid(true);
                                return true;
                            }});
        };
        ident(756, k.TankID, true);
        ident(806, k.salzid, false);
        ident(856, k.UserID, false);
        ident(906, k.UID, false);
        ident(956, k.typeid_, false);
        set(1006 + t, {[&k] { return EncTAnkData2(k); }, [&k](const QString& s) {
                           const RecordLineResult r = DecTankData2(s, k);
                           return r.status != RecordLineStatus::ConversionFailed;
                       }});
    }

    // Lines 1056-1107.
    set(1056, {[&m] { return IntToField(m.OwnVersionInt); }, [](const QString& t) {
                   int unused = 0;
                   return ReadIniInt(t, unused);
               }});
    text(1057, m.LocalUserID);
    for (int slot = 15; slot <= 20; ++slot) real(1043 + slot, m.ParamDefaults[slot]);
    for (int slot = 1; slot <= 41; ++slot) boolean(1063 + slot, m.ParamDefaultFlags[slot]);
    realMin(1105, m.SECond, 2, 52.8);
    index(1106, m.CBAnimalFilter_Genus, 6, true);
    index(1107, m.CBAnimalFilter_IsLiving, 2, true);

    // Lines 1158-1221.
    boolean(1158, m.Line1158Flag);
    index(1159, m.CBUnitySystemBalLiq, 3, true);
    for (int i = 0; i < 3; ++i) integer(1160 + i, m.OwnRecipe.TraceRecType[i + 1]);
    integer(1163, m.OwnRecipe.SepTraceMode);
    integer(1164, m.OwnRecipe.SepTraceLiqDry);
    text(1165, m.OwnRecipe.Prod_Txt_SepTrace);
    real(1166, m.OwnRecipe.SepTraceRecConcentration);
    real(1167, m.OwnRecipe.SepTraceAmount_per100L);
    real(1168, m.OwnRecipe.SepTraceAmountPercent);
    integer(1169, m.OwnRecipe.WaterchangeRecType);
    text(1170, m.OwnRecipe.WaterchangeRecTxt);
    integer(1171, m.OwnRecipe.WaterchangeRecNrWeeks);
    boolean(1172, m.CBHideEmptyWPs);
    real(1173, m.OwnRecipe.Def_CaCl2_Watercontent);
    real(1174, m.OwnRecipe.Def_MgCl2_Watercontent);
    real(1175, m.OwnRecipe.Def_MgSO4_Watercontent);
    for (auto [line, v] : {std::pair<int, double*>{1176, &m.OwnRecipe.Ca_Purity_LiqSol}, {1177, &m.OwnRecipe.Alk_Purity_LiqSol},
                           {1178, &m.OwnRecipe.Mg_Purity_LiqSol}}) {
        double* p = v;
        real(line, *p, [p] { if (*p <= 0) *p = 100; });
    }
    real(1179, m.ParamDefaults[42]);
    boolean(1180, m.ParamDefaultFlags[42]);
    real(1181, m.ParamDefaults[43]);
    boolean(1182, m.ParamDefaultFlags[43]);
    boolean(1183, m.OwnRecipe.AddTrace[4]);
    text(1184, m.OwnRecipe.TraceText[4]);
    integer(1185, m.OwnRecipe.AddToContainerNr[4]);
    real(1186, m.OwnRecipe.Amount_per1L[4]);
    integer(1187, m.OwnRecipe.TraceRecType[4]);
    set(1188, {[&m] { return m.OwnVersionText; }, [&m](const QString& t) {
                   m.StoredVersionText = t;
                   return true;
               }});
    index(1189, m.RGImageMaxResolution, 4, false);
    integer(1190, m.CBNoPOX, [&m] { if (m.CBNoPOX < 0 || m.CBNoPOX >= kNoPoXRecipeCount) m.CBNoPOX = 0; });
    boolean(1191, m.SaveSaltingDocu);
    index(1192, m.RGSaltDataDB, 2, false);
    for (int slot = 44; slot <= 50; ++slot) {
        real(1149 + slot, m.ParamDefaults[slot]);
        boolean(1156 + slot, m.ParamDefaultFlags[slot]);
    }
    integer(1207, m.CaX_Measure_ml);
    real(1208, m.CaX_Measure_mins);
    real(1209, m.SECaX_Measure_ReactorCa);
    real(1210, m.SECaX_Measure_TankCa);
    real(1211, m.SECaX_Measure_ReactorAlk, alkTwins(m.SECaX_Measure_ReactorAlk, m.SECaX_Measure_ReactorAlkMeq, m.SECaX_Measure_ReactorAlkPPM));
    real(1212, m.SECaX_Measure_TankAlk, alkTwins(m.SECaX_Measure_TankAlk, m.SECaX_Measure_TankAlkMeq, m.SECaX_Measure_TankAlkPPM));
    boolean(1213, m.CaX_MeasureByCa, [this, &m] { Q_EMIT Loader.reactorMeasureRead(m.CaX_MeasureByCa); });
    real(1214, m.SEKalkMixVol, [&m] { m.SEKalkMixVolGal = RoundedWhole(Liter2Gal(m.SEKalkMixVol)); });
    real(1215, m.SEKalkCaRaise, [this] { Q_EMIT Loader.kalkRiseRead(); });
    index(1216, m.CKalkTypeSelect, 2, true);
    for (int l : {1217, 1218, 1219}) spare(l, QStringLiteral("0"));
    set(1220, {[&m] { return QString::number(m.OwnVersionInt64); }, [&m](const QString& t) { return ReadIniInt64(t, m.OwnVersionInt64); }});
    dateTime(1221, m.NimboTankStamp);
    for (int kind = 0; kind < kNimboStampKinds; ++kind)
        for (int t = 0; t < MaxTanks; ++t) dateTime(1222 + kind * MaxTanks + t, m.NimboStamps[kind][t]);

    // Lines 1472-1478.
    boolean(1472, m.CBCorrectOffScreen);
    boolean(1473, m.ResetStampsPending);
    boolean(1474, m.CBCorrectOffDesktop);
    boolean(1475, m.WPGridNewestFirst);
    boolean(1476, m.AnimalGridNewestFirst);
    set(1477, {[] { return QString::number(ServiceClockOffsetMs()); },
               [](const QString& t) {
                   qint64 offset = 0;
                   if (!ReadIniInt64(t, offset)) return false;
                   SetServiceClockOffsetMs(offset);
                   return true;
               }});
    // Line 1478: the same difference with the proof of the boot it was learned in, and the stamps
    // given on a guess (core/ServiceClock.h); read after line 1477, so that it takes its place.
    set(1478, {[] { return ServiceClockStateText(); }, [](const QString& t) { return ReadServiceClockStateText(t); }});
}

QString TSettingsFile::settingsPath() const { return QDir(Folders.SettingsFolder).filePath(kSettingsFileName); }

// A start-folder file is taken only when it is a separate folder's regular file that belongs to
// this user and that no one else may write.
bool TSettingsFile::startFolderFileUsable() const {
    if (Folders.StartFolder.isEmpty()) return false;
    const QFileInfo start(QDir(Folders.StartFolder).filePath(kSettingsFileName));
    if (!start.isFile() || start.isSymLink()) return false;
    const QString startDir = QFileInfo(Folders.StartFolder).canonicalFilePath();
    const QString defaultDir = QFileInfo(Folders.DefaultDataFolder).canonicalFilePath();
    if (!defaultDir.isEmpty() && startDir == defaultDir) return false;
    if (start.ownerId() != ::getuid()) return false;
    if (start.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther)) return false;
    return true;
}

void TSettingsFile::prepareTankSlots() {
    const TDateTime now = Now();
    for (TTAnkRec& k : state_.TankList) {
        k.TankID = CreateGuid(true);
        k.UserID = model_.LocalUserID;
        k.UID = QStringLiteral("1");
        k.typeid_ = CreateGuid(false);
        k.established = k.lastChanged = k.created = now;
        k.HasChanged = true;
        k.PicDeleted = k.PicFileToBeUploaded = k.LocallyDeleted = false;
        k.likeCount = 0;
    }
}

// Right after line 270: every slot starts as a copy of the pages read so far.
void TSettingsFile::stepAfterLine270() {
    Loader.ApplySettings.run(model_);
    const bool wasReady = state_.TankGuiReady;
    state_.TankGuiReady = true;
    Q_EMIT Loader.tankSlotsAboutToBeFilled();
    for (int t = 0; t < MaxTanks; ++t) {
        Q_EMIT Loader.tankSlotDue(t);
        state_.TankList[t].HasChanged = false;
    }
    state_.TankGuiReady = wasReady;
}

// The chosen salt must be a row of the table: a built-in row or one of the own salts read.
void TSettingsFile::checkCurrentSaltNr() {
    const int last = SaltListRowCount(model_.OwnSalts()) - 1;
    if (model_.CurrentSaltNr < 0 || model_.CurrentSaltNr > last) model_.CurrentSaltNr = kDefaultSaltNr;
    state_.CurrentSaltNr = model_.CurrentSaltNr;
}

// The pages take the values read, then the steps after reading run in their order
// (storage/SettingsLoader.h).
void TSettingsFile::applyAfterReading() {
    TSettingsModel& m = model_;
    Loader.ApplySettings.run(m);
    if (m.CBoxDocuGridDisplay < 0) m.CBoxDocuGridDisplay = 0;
    Loader.AfterReading.run();
}

void TSettingsFile::firstStart() { Loader.FirstStart.run(); }

// A file that did not read cleanly is kept as it was, beside the file that will be written,
// under a dated name; only then may the settings be saved again.
bool TSettingsFile::preserveDamagedFile(const QString& path) {
    const QDir dir(Folders.DefaultDataFolder);
    if (!dir.mkpath(QStringLiteral("."))) return false;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HHmmss"));
    QString target = dir.filePath(QStringLiteral("Korvi_%1.ini").arg(stamp));
    for (int n = 2; QFileInfo::exists(target); ++n) target = dir.filePath(QStringLiteral("Korvi_%1_%2.ini").arg(stamp).arg(n));
    if (!CopyFileEx(path, target, false)) return false;
    QFile::setPermissions(target, kOwnerOnlyFile);
    model_.PreservedFileName = target;
    return true;
}

QString DefaultSettingsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/OrloCalculator");
}

QString SettingsFileDataFolder(const QString& settingsFolder) {
    TextFileLines read;
    if (!ReadTextFileLines(QDir(settingsFolder).filePath(kSettingsFileName), read) || read.lines.size() < kDataFolderLine ||
        read.damaged.contains(kDataFolderLine - 1))
        return {};
    return read.lines[kDataFolderLine - 1];
}

bool NameDataFolderInSettingsFile(const QString& settingsFile, const QString& dataFolder, QString* error) {
    TextFileLines read;
    if (!ReadTextFileLines(settingsFile, read, error)) return false;
    // A damaged file is never written back: the start reports it and keeps a copy.
    if (!read.damaged.isEmpty() || read.lines.size() < kDataFolderLine || read.lines[kDataFolderLine - 1] == dataFolder) return true;
    read.lines[kDataFolderLine - 1] = dataFolder;
    return WriteTextFileLines(settingsFile, read.lines, error);
}

int SettingsFileLanguage(const QString& settingsFolder) {
    constexpr int kLanguageLine = 23;
    TextFileLines read;
    if (!ReadTextFileLines(QDir(settingsFolder).filePath(kSettingsFileName), read) || read.lines.size() < kLanguageLine ||
        read.damaged.contains(kLanguageLine - 1))
        return 0;
    int v = 0;
    return ReadIniInt(read.lines[kLanguageLine - 1], v) && v >= 1 && v <= kLanguageCount ? v : 0;
}

bool TSettingsFile::LoadIniFile() {
    TSettingsModel& m = model_;
    state_.IsFirstStart = true;
    errorText_.clear();
    ownSaltCountTooLarge_ = false;
    m.SettingsReadErrors = false;
    m.PreservedFileName.clear();
    MovePending = false;
    HeldMoveLockFile.clear();
    Loader.CollectSettings.run(m);

    const bool inDefault = QFileInfo(QDir(Folders.DefaultDataFolder).filePath(kSettingsFileName)).isFile();
    const bool fromStart = !inDefault && startFolderFileUsable();
    Folders.SettingsFolder = fromStart ? Folders.StartFolder : Folders.DefaultDataFolder;
    const QString path = settingsPath();
    if (!QFileInfo(path).isFile()) {
        firstStart();
        return false;
    }

    prepareTankSlots();
    TextFileLines read;
    QString readError;
    if (!ReadTextFileLines(path, read, &readError)) {
        errorText_ = QStringLiteral("Error in Line:0   value= [%1]\r\n").arg(readError);
        m.SettingsReadErrors = true;
        read = {};
    }
    const QStringList& lines = read.lines;
    for (double* v : {&m.OwnRecipe.Def_CaCl2_Watercontent, &m.OwnRecipe.Def_MgCl2_Watercontent, &m.OwnRecipe.Def_MgSO4_Watercontent,
                      &m.OwnRecipe.Ca_Purity_LiqSol, &m.OwnRecipe.Alk_Purity_LiqSol, &m.OwnRecipe.Mg_Purity_LiqSol, &m.OwnRecipe.Ca_Purity_DrySalt,
                      &m.OwnRecipe.Alk_Purity_DrySalt, &m.OwnRecipe.Mg_Purity_DrySalt})
        *v = 100;
    m.TankChooser.clear();

    m.SettingsLoading = true;
    const int count = std::min<int>(static_cast<int>(lines.size()), kSettingsLineCount);
    // A damaged line (a NUL, bytes that do not decode: what a crash can leave) is an error of its
    // own and is not read, so its line keeps the value it had; every other line reads as usual.
    const auto lineError = [&](int n, const QString& t) {
        errorText_ += QStringLiteral("Error in Line:") + QString::number(n) + QStringLiteral("   value= [") +
                      (IsMaskedLine(n) ? QStringLiteral("*****") : t) + QStringLiteral("]\r\n");
        m.SettingsReadErrors = true;
    };
    auto damaged = read.damaged.cbegin();
    bool line270Read = false;
    for (int n = 1; n <= count; ++n) {
        const QString& t = lines[n - 1];
        const LineRule& rule = table_[n];
        while (damaged != read.damaged.cend() && *damaged < n - 1) ++damaged;
        const bool isDamaged = damaged != read.damaged.cend() && *damaged == n - 1;
        if (!rule.read && !isDamaged) continue;
        if (isDamaged || !rule.read(t)) lineError(n, t);
        else if (n == kLineCopiedIntoTanks) line270Read = true;
    }
    // Damage past the last line read (zeros a crash appended) is told as well: the file is kept.
    for (; damaged != read.damaged.cend(); ++damaged)
        if (*damaged >= count) lineError(static_cast<int>(*damaged) + 1, lines[*damaged]);
    // A file of an older version that ends before line 270 still gives every slot the pages'
    // values, those it held and the start values of the lines it lacks; so does a file whose
    // line 270 is damaged.
    if (count < kLineCopiedIntoTanks || !line270Read) stepAfterLine270();
    m.SettingsLoading = false;
    checkCurrentSaltNr();

    if (!errorText_.isEmpty()) {
        QString report = kReportHeading + QStringLiteral("\r\n\r\n") + errorText_;
        if (preserveDamagedFile(path))
            report += QStringLiteral("\r\n") + UiText(kRowDamagedFileKept).arg(QDir::toNativeSeparators(m.PreservedFileName));
        else
            report += QStringLiteral("\r\n") + UiText(kRowSettingsNotSaved);
        Q_EMIT Loader.notice(report);
    }
    if (m.ResetStampsPending) {
        ResetNimboStamps(m);
        m.ResetStampsPending = false;
    }
    applyAfterReading();
    LoadTankUploadList(state_, Folders.DefaultDataFolder);

    // A move completed at this start: the settings name its folder now, and its journal goes.
    if (MovePending && DataFolderLocks().Holds(m.DataFolder) && SaveIniFile() &&
        ConcludeDataFolderMove(Folders.SettingsFolder, SettingsFileDataFolder(Folders.SettingsFolder)))
        MovePending = false;
    // An older installation's file in the start folder moves to the per-user folder; it is
    // removed only once the new file has been written.
    if (startFolderFileUsable()) {
        Folders.SettingsFolder = Folders.DefaultDataFolder;
        if (SaveIniFile()) QFile::remove(QDir(Folders.StartFolder).filePath(kSettingsFileName));
    }
    return true;
}

QStringList TSettingsFile::BuildLines() {
    QStringList lines;
    lines.reserve(kSettingsLineCount);
    for (int n = 1; n <= kSettingsLineCount; ++n) lines.append(table_[n].write ? table_[n].write() : QStringLiteral("0"));
    return lines;
}

bool TSettingsFile::SaveIniFile() {
    TSettingsModel& m = model_;
    saveError_.clear();
    if (m.NoSaveAfterReset) return false;
    if (m.SettingsReadErrors && m.PreservedFileName.isEmpty()) return false;
    Loader.CollectSettings.run(m);
    const QStringList lines = BuildLines();

    if (Folders.SettingsFolder.isEmpty()) return false;
    QDir dir(Folders.SettingsFolder);
    if (!dir.mkpath(QStringLiteral("."))) {
        saveError_ = UiText(kRowFolderNotCreated).arg(QDir::toNativeSeparators(Folders.SettingsFolder));
        return false;
    }
    if (QFileInfo(Folders.SettingsFolder).canonicalFilePath() == QFileInfo(Folders.DefaultDataFolder).canonicalFilePath())
        QFile::setPermissions(Folders.SettingsFolder, kOwnerOnlyFolder);
    const QString path = settingsPath();
    if (QString why; !WriteTextFileLines(path, lines, &why)) {
        saveError_ = why.isEmpty() ? QDir::toNativeSeparators(path) : why;
        return false;
    }
    QFile::setPermissions(path, kOwnerOnlyFile);
    SaveTankUploadList(state_, Folders.DefaultDataFolder);

    // "TankInfo.txt" in the folder of every named tank of the chooser.
    const int tanks = std::min<int>(static_cast<int>(m.TankChooser.size()), MaxTanks);
    for (int t = 0; t < tanks; ++t) {
        const TTAnkRec& k = state_.TankList[t];
        if (k.TankID.isEmpty() || k.name.isEmpty()) continue;
        const QString folder = SafeChildPath(m.DataFolder, k.TankID);
        if (folder.isEmpty() || !QDir().mkpath(folder)) continue;
        WriteTextFileLines(QDir(folder).filePath(QStringLiteral("TankInfo.txt")),
                           {QStringLiteral("Tank name: [") + k.name + QStringLiteral("]")});
    }
    return true;
}

// ---- Protected passwords ----

void TSettingsFile::readProtectedLine(TProtectedValue& v, const QString& text, bool base64OldForm) {
    v = {};
    if (text.startsWith(kProtectedLineMarker)) {
        // Our own form: the handle only; the password is asked for when it is needed.
        v.handle = text.mid(kProtectedLineMarker.size()).trimmed();
        v.known = v.handle.isEmpty();
        return;
    }
    if (IsForeignProtectedForm(text)) {
        v.known = true; // another system's protection: no password
        return;
    }
    QString plain;
    if (base64OldForm) {
        if (!DecodeOldBase64Password(text, plain)) {
            v.known = true;
            return;
        }
    } else {
        plain = text.trimmed();
    }
    // An older form: taken once, and stored protected at the next save.
    v.value = plain;
    v.known = true;
    v.dirty = !plain.isEmpty();
}

QString TSettingsFile::password(TProtectedValue& v) {
    if (v.known) return v.value;
    QString secret;
    switch (secrets_.read(v.handle, secret)) {
    case SecretStore::Status::Ok:
        v.value = secret;
        v.known = true;
        break;
    case SecretStore::Status::NotFound:
        v.value.clear();
        v.known = true;
        break;
    case SecretStore::Status::Unavailable:
        tellSecretsUnavailable();
        return {};
    }
    return v.value;
}

void TSettingsFile::setPassword(TProtectedValue& v, const QString& value) {
    const QString trimmed = value.trimmed();
    if (v.known && v.value == trimmed) return;
    v.value = trimmed;
    v.known = true;
    v.dirty = true;
}

QString TSettingsFile::protectedLine(TProtectedValue& v, const QString& kind) {
    if (!v.dirty) return kProtectedLineMarker + v.handle;
    if (v.value.isEmpty()) {
        if (!v.handle.isEmpty()) secrets_.remove(v.handle);
        v.handle.clear();
        v.dirty = false;
        return kProtectedLineMarker;
    }
    const QString handle = v.handle.isEmpty() ? kind + QLatin1Char('-') + CreateGuid(false) : v.handle;
    if (secrets_.write(handle, v.value) == SecretStore::Status::Ok) {
        v.handle = handle;
        v.dirty = false;
        return kProtectedLineMarker + v.handle;
    }
    // No store: the password stays in memory for this run and never reaches the file.
    tellSecretsUnavailable();
    return kProtectedLineMarker;
}

void TSettingsFile::tellSecretsUnavailable() {
    if (secretsNoticeShown_) return;
    secretsNoticeShown_ = true;
    Q_EMIT Loader.notice(UiText(kRowSecretsUnavailable));
}
