#pragma once
// The small generated year of 2021 (generated once per test program, copied
// for every test), the prefeitura's unit with the data the SEFIP and DIRF
// files need typed in its registry, and the hand-made movements of a service
// provider beside the generated ones.
#include "TempProgramFolder.h"
#include "core/Currency.h"
#include "db/Database.h"

#include <QDate>
#include <QWidget>
#include <QString>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace tavrin {
class TTelaExecucao;
struct OpcoesManad;
} // namespace tavrin

namespace tavrin::test {

inline const QString kUgTeste = QStringLiteral("201001");
inline const int kConversorIrrf = 702; // the generated IRRF and INSS withholding accounts
inline const int kConversorInss = 703;

// Copies one row of the table with some columns replaced (values bound),
// as the windows would have written a row like it.
void copiarLinha(const QString& tabela, const QString& onde, const db::Params& chave,
                 const std::map<QString, db::Value>& novos);

class AnoGeradoGoverno : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static db::Database& banco();
    // Where a test writes its files: TAVRIN_ARQUIVOS_TESTE/<sub> when set,
    // else a temporary folder.
    QString pastaArquivos(const QString& sub = QStringLiteral("sefip")) const;

    // A natural-person creditor; answers its CPFCNPJ ("000" + CPF).
    static QString credor(const QString& nome, const QString& cpf, const QString& pis,
                          const QString& categoria = QStringLiteral("13"),
                          const QString& cbo = QStringLiteral("02235"));
    // A service commitment of the creditor on the prefeitura's first organ.
    static int empenho(const QString& fornecedor, const QString& ndesp = QStringLiteral("3390360000"));
    struct Pagamento {
        QString fornecedor;
        int nemp = 0, parcela = 1;
        QString bruto; // VL_EMP, "1000.00"
        QString vibinss = QStringLiteral("100.00"), vibirrf = QStringLiteral("100.00");
        int mes = 10;
        int tpl = 1;           // 2: a reversal
        int rd = 2, chave = 0; // rd 1 with chave: a withholding of VALOR = bruto
    };
    static void pagar(const Pagamento& p);
    // A bank account of the prefeitura's group.
    static int contaBanco();

private:
    static std::unique_ptr<TempProgramFolder> pasta_;
    static QString modelo_;
    std::unique_ptr<class QTemporaryDir> arquivos_;
};

// The lines of a file written with CR LF after each one (the last too);
// fails the test when the ends are not so.
QStringList linhasCrLf(const QByteArray& bytes);
QByteArray lerArquivo(const QString& caminho);
// A MANAD run of 2021 for the prefeitura's unit with every required field of
// the form filled, into `pasta`.
OpcoesManad opcoesManad(const QString& pasta);
// Chooses the item of the execution screen's "Arquivos Externos" page and
// presses its "Ok".
void abrirArquivoExterno(TTelaExecucao& tela, const char* legenda);
// A screenshot of the window in the temporary folder, named after it.
void fotografar(QWidget* w, const QString& nome);

} // namespace tavrin::test

namespace tavrin::test {
// Ten digits followed by their PIS/PASEP check digit.
QString pisComDigito(const QString& dez);
// Nine digits followed by their two CPF check digits.
QString cpfComDigitos(const QString& nove);
} // namespace tavrin::test
