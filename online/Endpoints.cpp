/*
 * Keeps one process-wide set of service settings, held as texts, and reads overrides for them from
 * a key=value file. Reading starts from the built-in defaults. Each line's name is looked up in a
 * table that gives the field and the kind of its value, and the value is checked and brought to
 * that kind's form before it replaces the default. Refused lines leave the field as it was and add
 * a message for the caller. Numeric settings stay texts as well and go through one range-checked
 * reader, which the file check and callers share.
 */
#include "online/Endpoints.h"

#include <QFile>
#include <QStandardPaths>

#include "i18n/TextTable.h"

namespace {

// Rows of the text table: why a line of the file is not taken.
constexpr int kRowNotHost = 2066, kRowNotHttps = 2067, kRowNotHttp = 2068, kRowQueryOrFragment = 2069,
              kRowNotKeyValue = 2070, kRowUnknownKey = 2071, kRowFileLine = 2082, kRowNotMilliseconds = 3100,
              kRowNotSitePath = 3600, kRowNotPort = 3200, kRowNotMegabytes = 3954;

// The kind selects the check in Normalised and the final form of the text. Root and base addresses
// differ in the closing slash because a path is appended directly to a root.
enum class Kind {
    HttpsRoot, // https address ending in "/"
    HttpsBase, // https address, no "/" at the end
    HttpBase,  // http or https address, no "/" at the end
    Host,      // a plain host name
    Milliseconds, // a whole number of milliseconds, 1 to 600000
    SitePath,  // a path below a site: names of letters, digits, ".", "_" and "-" joined by "/"
    Port,      // a port number, 1 to 65535
    Megabytes, // a whole number of megabytes, 1 to 4096
    Text,
};

// The member pointer lets one loop fill whichever field a line names, so a new setting needs a
// table row but no new parsing code.
struct Key {
    const char* name;
    QString EndpointSettings::*field;
    Kind kind;
};

// A field without a row here cannot be set from the file. Names must stay distinct even when case
// is ignored, because the lookup compares them that way.
const Key kKeys[] = {
    {"MakerSiteRoot", &EndpointSettings::MakerSiteRoot, Kind::HttpsRoot},
    {"UpdateControlPath", &EndpointSettings::UpdateControlPath, Kind::SitePath},
    {"DownloadPageUrl", &EndpointSettings::DownloadPageUrl, Kind::HttpsBase},
    {"NimboProductionRoot", &EndpointSettings::NimboProductionRoot, Kind::HttpsRoot},
    {"NimboTestRoot", &EndpointSettings::NimboTestRoot, Kind::HttpsRoot},
    {"ProbeHost", &EndpointSettings::ProbeHost, Kind::Host},
    {"ProbePort", &EndpointSettings::ProbePort, Kind::Port},
    {"ProbeLoginUser", &EndpointSettings::ProbeLoginUser, Kind::Text},
    {"ProbeLoginPassword", &EndpointSettings::ProbeLoginPassword, Kind::Text},
    {"AccountDeletionMail", &EndpointSettings::AccountDeletionMail, Kind::Text},
    {"LegalPageDe", &EndpointSettings::LegalPageDe, Kind::HttpsBase},
    {"LegalPageEn", &EndpointSettings::LegalPageEn, Kind::HttpsBase},
    {"LegalPageSe", &EndpointSettings::LegalPageSe, Kind::HttpsBase},
    {"LegalPageFr", &EndpointSettings::LegalPageFr, Kind::HttpsBase},
    {"LegalPageNl", &EndpointSettings::LegalPageNl, Kind::HttpsBase},
    {"CompendiumSiteRoot", &EndpointSettings::CompendiumSiteRoot, Kind::HttpsBase},
    {"KnowledgeBaseRootDe", &EndpointSettings::KnowledgeBaseRootDe, Kind::HttpsBase},
    {"KnowledgeBaseRootEn", &EndpointSettings::KnowledgeBaseRootEn, Kind::HttpsBase},
    {"IcpLabRoot1", &EndpointSettings::IcpLabRoot1, Kind::HttpsBase},
    {"IcpLabRoot2", &EndpointSettings::IcpLabRoot2, Kind::HttpsBase},
    {"IcpLabRoot3", &EndpointSettings::IcpLabRoot3, Kind::HttpBase},
    {"IcpLabKey1", &EndpointSettings::IcpLabKey1, Kind::Text},
    {"IcpLabKey2", &EndpointSettings::IcpLabKey2, Kind::Text},
    {"IcpLabQueryValue3", &EndpointSettings::IcpLabQueryValue3, Kind::Text},
    {"IcpLabReportSite1", &EndpointSettings::IcpLabReportSite1, Kind::HttpsBase},
    {"MailSmtpHost", &EndpointSettings::MailSmtpHost, Kind::Host},
    {"MailImapHost", &EndpointSettings::MailImapHost, Kind::Host},
    {"ContactMailAddress", &EndpointSettings::ContactMailAddress, Kind::Text},
    {"ContactNameAddress", &EndpointSettings::ContactNameAddress, Kind::Text},
    {"ForumSiteRoot", &EndpointSettings::ForumSiteRoot, Kind::HttpsBase},
    {"AdditionalCaFile", &EndpointSettings::AdditionalCaFile, Kind::Text},
    {"ConnectTimeoutMs", &EndpointSettings::ConnectTimeoutMs, Kind::Milliseconds},
    {"ReadTimeoutMs", &EndpointSettings::ReadTimeoutMs, Kind::Milliseconds},
    {"RequestTimeoutMs", &EndpointSettings::RequestTimeoutMs, Kind::Milliseconds},
    {"MaxReplyMegabytes", &EndpointSettings::MaxReplyMegabytes, Kind::Megabytes},
};

// The static is built at the first call, so the defaults are in place even if nothing was loaded
// before.
EndpointSettings& Current() {
    static EndpointSettings settings = DefaultEndpoints();
    return settings;
}

// The value brought to its kind's form, or an empty text with the reason in why.
QString Normalised(QString value, Kind kind, QString* why) {
    // Text is taken as it stands and may be empty, which is why the caller does not treat an empty
    // result of this kind as a refusal.
    if (kind == Kind::Text) return value;
    // The whole numbers: each with its range and the text that says it.
    const struct { Kind kind; int (*read)(const QString&, int); int row; } numbers[] = {
        {Kind::Milliseconds, EndpointMilliseconds, kRowNotMilliseconds},
        {Kind::Port, EndpointPort, kRowNotPort},
        {Kind::Megabytes, EndpointMegabytes, kRowNotMegabytes},
    };
    // Each range starts at 1, so the fallback 0 can only mean a refusal. A port of "70000" reads
    // as 0 and is refused; "8080" comes back as the unchanged text.
    for (const auto& n : numbers)
        if (kind == n.kind) {
            if (n.read(value, 0) == 0) *why = UiText(n.row);
            return n.read(value, 0) == 0 ? QString() : value;
        }
    if (kind == Kind::SitePath) {
        static const QString allowed = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789._-");
        bool ok = !value.isEmpty();
        // The split keeps empty parts, so a leading, trailing or doubled "/" yields an empty name
        // and is refused. The path thus stays relative, and refusing "." and ".." keeps it from
        // climbing out of the site.
        for (const QString& name : value.split(QLatin1Char('/'))) {
            ok = ok && !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..");
            for (const QChar c : name.toLower()) ok = ok && allowed.contains(c);
        }
        if (!ok) *why = UiText(kRowNotSitePath);
        return ok ? value : QString();
    }
    // Neither ":" nor "/" is allowed, so a host with a port or a whole address is refused.
    if (kind == Kind::Host) {
        static const QString allowed = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789.-");
        bool ok = !value.isEmpty();
        for (const QChar c : value.toLower()) ok = ok && allowed.contains(c);
        if (!ok) *why = UiText(kRowNotHost);
        return ok ? value : QString();
    }
    // Strict mode makes a malformed address invalid, where the tolerant default would try to
    // repair it.
    const QUrl url(value, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool secureOnly = kind != Kind::HttpBase;
    // Plain http passes for HttpBase alone; the other address kinds need https. The host test also
    // refuses texts that parse as a URL but name no server, such as a bare path.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && (secureOnly || scheme != QLatin1String("http")))) {
        *why = UiText(secureOnly ? kRowNotHttps : kRowNotHttp);
        return {};
    }
    // A bare "?" or "#" counts too: the service paths would land in the query or the fragment.
    if (url.hasQuery() || url.hasFragment()) {
        *why = UiText(kRowQueryOrFragment);
        return {};
    }
    if (kind == Kind::HttpsRoot) {
        if (!value.endsWith(QLatin1Char('/'))) value += QLatin1Char('/');
    } else {
        while (value.endsWith(QLatin1Char('/'))) value.chop(1);
    }
    return value;
}

} // namespace

// These values do not pass through Normalised, so they must already have the form of their kind:
// roots end in "/", bases do not, and numbers lie in their range. AdditionalCaFile is not assigned
// here and keeps what its construction gives it.
EndpointSettings DefaultEndpoints() {
    EndpointSettings e;
    e.MakerSiteRoot = QStringLiteral("https://www.orlo-calculator.invalid/");
    e.UpdateControlPath = QStringLiteral("KorviWin/WU_Korvi.inf");
    e.DownloadPageUrl = QStringLiteral("https://www.orlo-calculator.invalid/KorviWin/download");
    e.NimboProductionRoot = QStringLiteral("https://nimbo.orlo-calculator.invalid/api/");
    e.NimboTestRoot = QStringLiteral("https://nimbo-test.orlo-calculator.invalid/api/");
    e.ProbeHost = QStringLiteral("probe.orlo-calculator.invalid");
    e.ProbePort = QStringLiteral("80");
    e.ProbeLoginUser = QStringLiteral("probe@orlo-calculator.invalid");
    e.ProbeLoginPassword = QStringLiteral("NoSuchAccount-16");
    e.AccountDeletionMail = QStringLiteral("delete-account@orlo-calculator.invalid");
    e.LegalPageDe = QStringLiteral("https://www.orlo-calculator.invalid/de/rechtliches");
    e.LegalPageEn = QStringLiteral("https://www.orlo-calculator.invalid/en/legal");
    e.LegalPageSe = QStringLiteral("https://www.orlo-calculator.invalid/se/juridiskt");
    e.LegalPageFr = QStringLiteral("https://www.orlo-calculator.invalid/fr/mentions-legales");
    e.LegalPageNl = QStringLiteral("https://www.orlo-calculator.invalid/nl/juridisch");
    e.CompendiumSiteRoot = QStringLiteral("https://www.orlo-calculator.invalid");
    e.KnowledgeBaseRootDe = QStringLiteral("https://knowledge.icp-lab-1.invalid/de");
    e.KnowledgeBaseRootEn = QStringLiteral("https://knowledge.icp-lab-1.invalid/en");
    e.IcpLabRoot1 = QStringLiteral("https://icp-lab-1.invalid");
    e.IcpLabRoot2 = QStringLiteral("https://icp-lab-2.invalid");
    e.IcpLabRoot3 = QStringLiteral("http://icp-lab-3.invalid");
    e.IcpLabKey1 = QStringLiteral("Qp7RtnWb2LxcVy8Hsj5KaZ");
    e.IcpLabKey2 = QStringLiteral("9b3e6a0d41f8c27e5b90ad36e1c4f7082d5b6e9a");
    e.IcpLabQueryValue3 = QStringLiteral("3100509884.7231463518628166288449");
    e.IcpLabReportSite1 = QStringLiteral("https://www.icp-lab-1.invalid");
    e.MailSmtpHost = QStringLiteral("smtp.orlo-calculator.invalid");
    e.MailImapHost = QStringLiteral("imap.orlo-calculator.invalid");
    e.ContactMailAddress = QStringLiteral("support@orlo-calculator.invalid");
    e.ContactNameAddress = QStringLiteral("OrloCalculator");
    e.ForumSiteRoot = QStringLiteral("https://forum.orlo-calculator.invalid");
    e.ConnectTimeoutMs = QStringLiteral("5000");
    e.ReadTimeoutMs = QStringLiteral("9000");
    e.RequestTimeoutMs = QStringLiteral("30000");
    e.MaxReplyMegabytes = QStringLiteral("64");
    return e;
}

// The reference is to the live object, and SetEndpoints assigns into that same object. Whoever
// needs values that stay the same across a reload must take a copy.
const EndpointSettings& Endpoints() { return Current(); }
void SetEndpoints(const EndpointSettings& settings) { Current() = settings; }

QString EndpointsFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/OrloCalculator/endpoints.conf");
}

// Returns a complete set in every case, with the defaults standing wherever the file gives no
// accepted value. Messages are appended to problems, which may be null.
EndpointSettings ReadEndpointsFile(const QString& path, QStringList* problems) {
    EndpointSettings e = DefaultEndpoints();
    QStringList found;
    QFile file(path);
    // A missing file is the normal case and no problem; one that exists but cannot be opened is
    // reported.
    if (!file.exists()) return e;
    if (!file.open(QIODevice::ReadOnly)) {
        found << path + QStringLiteral(": ") + file.errorString();
    } else {
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            // Trimming also removes the carriage return that Windows line ends leave after the
            // split at the line feed.
            const QString line = lines[i].trimmed();
            // Only a "#" at the start makes a comment; further along the line it belongs to the
            // value.
            if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
            const QString where = UiText(kRowFileLine).arg(path).arg(i + 1);
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            // Covers both a line without "=" (-1) and one with nothing before it (0). The first
            // "=" separates, so a value may contain more of them.
            if (eq <= 0) { found << where + UiText(kRowNotKeyValue); continue; }
            const QString name = line.left(eq).trimmed();
            const QString value = line.mid(eq + 1).trimmed();
            const Key* key = nullptr;
            for (const Key& k : kKeys)
                if (name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0) key = &k;
            if (key == nullptr) { found << where + UiText(kRowUnknownKey).arg(name); continue; }
            QString why;
            const QString normal = Normalised(value, key->kind, &why);
            // The field keeps the default, or the value of an earlier accepted line with the same
            // name. Among several accepted lines the last one wins.
            if (key->kind != Kind::Text && normal.isEmpty()) { found << where + name + QStringLiteral(": ") + why; continue; }
            e.*(key->field) = normal;
        }
    }
    if (problems) *problems << found;
    return e;
}

// The settings are put in force even when there are problems, because refused lines have changed
// nothing in them.
QStringList LoadEndpoints() {
    QStringList problems;
    SetEndpoints(ReadEndpointsFile(EndpointsFilePath(), &problems));
    return problems;
}

namespace {
// A whole number of at most seven digits from min to max; fallback when the text is not one.
int WholeNumber(const QString& value, int min, int max, int fallback) {
    const QString t = value.trimmed();
    // Seven digits always fit an int and leave room for the largest limit, 600000, so the
    // conversion cannot overflow.
    bool ok = !t.isEmpty() && t.size() <= 7;
    // Comparing with "0" to "9" refuses signs, decimal points and inner blanks: "-5" and "5 000"
    // both give the fallback.
    for (const QChar c : t) ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const long long n = ok ? t.toLongLong() : 0;
    return ok && n >= min && n <= max ? static_cast<int>(n) : fallback;
}
} // namespace

// The fallback is returned without a range check, which lets Normalised pass 0 as its mark for a
// refusal.
int EndpointMilliseconds(const QString& value, int fallback) { return WholeNumber(value, 1, 600000, fallback); }
int EndpointPort(const QString& value, int fallback) { return WholeNumber(value, 1, 65535, fallback); }
int EndpointMegabytes(const QString& value, int fallback) { return WholeNumber(value, 1, 4096, fallback); }

// Both addresses are joined without a separator and rely on MakerSiteRoot ending in "/", which
// Normalised ensures for values from the file.
QString ServerCheckUrl(const EndpointSettings& e) { return e.MakerSiteRoot + QStringLiteral("KorviWin/ServerCheck.txt"); }
QString UpdateControlUrl(const EndpointSettings& e) { return e.MakerSiteRoot + e.UpdateControlPath; }

bool IsPlaceholderHost(const QString& host) {
    QString h = host.trimmed().toLower();
    while (h.endsWith(QLatin1Char('.'))) h.chop(1);
    // The dot in the suffix keeps the match to whole labels: "a.invalid" and "A.Invalid." match,
    // "notinvalid" does not. An empty host gives false.
    return h == QLatin1String("invalid") || h.endsWith(QLatin1String(".invalid"));
}

bool IsPlaceholderUrl(const QUrl& url) { return IsPlaceholderHost(url.host()); }
