// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SHA-256 through the system's cryptography library, which uses the processor's hashing instructions where it has
// them (several times faster than a portable implementation on the large files attached to records).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void addData(QByteArrayView data);
    // The digest as 64 lower-case hex digits; the hash starts again afterwards.
    QString hexResult();

    static QString hexOf(QByteArrayView data);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
