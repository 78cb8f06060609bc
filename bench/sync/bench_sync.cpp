// SPDX-License-Identifier: GPL-3.0-or-later
// bench_sync [N] [--no-fsync]: the first sync of N addresses (10,000 by default) into an empty address book
// on a Radicale started here, against its floor: the same cards PUT by a plain libcurl loop over one
// kept-alive connection into another empty address book, in the same run. Then a sync with nothing changed:
// its requests and time. --no-fsync starts the server without syncing each write to the disk (the same for
// both sides). Radicale's own work for a PUT grows with the cards already in the collection (it looks
// through them for the new card's UID), so the run grows with the square of N: 2,000 cards take some
// minutes a side, 10,000 some hours.

#include "AddressSync.h"
#include "Database.h"
#include "DavDiscovery.h"
#include "Globals.h"
#include "RadicaleServer.h"
#include "RecordExport.h"
#include "Schema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <curl/curl.h>

#include <cstdio>
#include <cstring>

namespace {

size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int n = 10000;
    bool fsync = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-fsync") == 0)
            fsync = false;
        else
            n = std::atoi(argv[i]);
    }
    if (!RadicaleServer::available()) {
        std::fprintf(stderr, "radicale and htpasswd are needed\n");
        return 1;
    }
    RadicaleServer server;
    if (!fsync)
        server.setFsync(false);
    if (!server.start("ann", "pw")) {
        std::fprintf(stderr, "%s\n", qPrintable(server.error()));
        return 1;
    }
    QTemporaryDir dir;
    Ostrel::DataPath = dir.filePath("OSTREL.MDB");
    createRecordsDatabase(Ostrel::DataPath);
    QList<RecordExport::AddressCard> cards;
    {
        DbConnection c(Ostrel::DataPath);
        c.db().transaction();
        QSqlQuery q(c.db());
        q.prepare("INSERT INTO ADDRESS (NAME, EMAIL, HOMEPHONE, ADDRESS, OTHER, PRINT) VALUES (?, ?, ?, ?, ?, 1)");
        for (int i = 0; i < n; ++i) {
            RecordExport::AddressCard card;
            card.name = QStringLiteral("Person %1 Example").arg(i);
            card.email = QStringLiteral("p%1@example.org").arg(i);
            card.homePhone = QStringLiteral("555-%1").arg(i);
            card.address = QStringLiteral("%1 High Street\nLeeds LS1").arg(i);
            card.other = QStringLiteral("Met at the school gate");
            card.uid = QStringLiteral("urn:uuid:") + QUuid::createUuid().toString(QUuid::WithoutBraces);
            for (const QString& v : { card.name, card.email, card.homePhone, card.address, card.other })
                q.addBindValue(v);
            q.exec();
            cards << card;
        }
        c.db().commit();
    }
    DavClient client({ server.url(), "ann", "pw" });
    QString error;
    const QUrl home = server.url().resolved(QUrl("/ann/"));
    const QUrl synced = makeCollection(client, home, false, "Synced", &error);
    const QUrl plain = makeCollection(client, home, false, "Plain", &error);
    if (synced.isEmpty() || plain.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    // Floor: the same cards, one PUT each over one kept-alive connection.
    QElapsedTimer t;
    t.start();
    CURL* curl = curl_easy_init();
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: text/vcard; charset=utf-8");
    headers = curl_slist_append(headers, "If-None-Match: *");
    headers = curl_slist_append(headers, "Expect:");
    int floorOk = 0;
    for (const RecordExport::AddressCard& card : cards) {
        const QByteArray data = RecordExport::addressToVCard(card, "PRODID:-//Ostrel//Ostrel//EN");
        const QByteArray url = plain.resolved(QUrl(card.uid.section(':', -1) + ".vcf")).toEncoded();
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, data.constData());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(data.size()));
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(curl, CURLOPT_USERPWD, "ann:pw");
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
        long status = 0;
        if (curl_easy_perform(curl) == CURLE_OK && curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK
            && status == 201)
            ++floorOk;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    const double floorMs = t.nsecsElapsed() / 1e6;

    t.restart();
    DavClient syncClient({ server.url(), "ann", "pw" });
    const SyncReport first = syncAddresses(syncClient, Ostrel::DataPath, synced, true);
    const double syncMs = t.nsecsElapsed() / 1e6;
    t.restart();
    const SyncReport again = syncAddresses(syncClient, Ostrel::DataPath, synced, true);
    const double againMs = t.nsecsElapsed() / 1e6;

    std::printf("addresses:                     %d (server fsync %s)\n", n, fsync ? "on" : "off");
    std::printf("floor: plain PUT loop          %.1f ms (%d stored)\n", floorMs, floorOk);
    std::printf("first sync                     %.1f ms (%d sent, %d requests%s)\n", syncMs, first.toServerAdded,
                first.requests, first.ok ? "" : ", FAILED");
    std::printf("no-change sync                 %.1f ms, %d request(s), %d written\n", againMs, again.requests,
                again.toServerAdded + again.toServerChanged + again.fromServerAdded + again.fromServerChanged);
    std::printf("ratio=%.2f\n", floorMs > 0 ? syncMs / floorMs : 0.0);
    return first.ok && again.ok ? 0 : 1;
}
