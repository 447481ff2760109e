// A download to a file on a really full disk (a small tmpfs in a namespace of the test's own):
// refused, and the file it would have replaced stays whole.
#include <QUrl>
#include <gtest/gtest.h>

#include <string>

#include "online/HttpClient.h"
#include "support/SmallDisk.h"
#include "support/TestServer.h"

TEST(FullDisk, ADownloadThatDoesNotFitIsRefusedAndTheOldFileStays) {
    ORLO_RUN_IN_OWN_MOUNT_NAMESPACE();
    EnsureCoreApplication();
    std::string body;
    for (int i = 0; body.size() < 30000; ++i) body += "picture data " + std::to_string(i) + "\n";
    TestServer server;
    server.Http().Get("/picture.jpg", [&body](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "application/octet-stream");
    });
    ASSERT_TRUE(server.Start()) << server.Error().toStdString();
    const QUrl url(server.BaseUrl() + "picture.jpg");
    CheckSavesOnAFullDisk({
        {"a download", "A-1.jpg", [&](const QString& t) { return HttpClient::Instance().Download(url, t, false).ok; }},
    });
}
