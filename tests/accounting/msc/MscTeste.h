#pragma once
// A 2021 year database with the shipped MSC template, opened as the
// program's year database, with the MSC and LabPI writers registered on the
// outside-files page. Each test starts from an empty journal and writes the
// lines it needs; diarioExemplo() is the small journal most tests share.
#include "DiarioTeste.h"
#include "TempProgramFolder.h"
#include "VerificadorMSC.h"

#include "core/Currency.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace tavrin::test {

// The complementary items of a journal line (columns MSC_PO to MSC_CO).
struct ItensMSC {
    QString PO{}, FP{}, DC{}, FR{}, CF{}, NR{}, ND{}, FS{}, AI{}, ES{}, CO{};
};

class MscTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static db::Database& banco();
    // One journal line of `mmaa` (month 00: an opening line, TPMOVIMENTO 1).
    static void lancar(const QString& conta, int dc, const QString& valor, const QString& mmaa, const ItensMSC& m,
                       int tpMovimento = 0);
    // A debit and its credit.
    static void par(const QString& debito, const ItensMSC& md, const QString& credito, const ItensMSC& mc,
                    const QString& valor, const QString& mmaa, int tpMovimento = 0);
    // Opening, January and February balances, March's movements of the
    // powers 10131 and 20231 and of a unit without PO, December's closing.
    static void diarioExemplo();

    QString arquivo(const QString& nome) const { return saida.path() + u'/' + nome; }

    QTemporaryDir saida;
    static std::unique_ptr<TempProgramFolder> pasta_;
};

// Items of the bank account of the examples: power, attribute, source.
ItensMSC banco10131();

} // namespace tavrin::test
