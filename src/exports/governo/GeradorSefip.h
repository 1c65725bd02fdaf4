#pragma once
// The SEFIP.RE file of one managing unit for one competência: the payments
// of service commitments (expense natures 339036 and 449051) made to
// individual providers, one worker record per provider with the INSS base of
// the month's payments less that of the month's reversals (a month without
// them: records 00, 10 and 90 only). Before anything is
// written every input the SEFIP program would refuse is looked for; the run
// answers them all at once and writes no file.
//
//   GeradorSefip g(banco);
//   const ResultadoSefip r = g.gerar(opcoes);   // r.problemas empty: r.arquivo written
#include "core/Competencia.h"
#include "core/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kNomeArquivoSefip = QStringLiteral("SEFIP.RE");
inline const QString kMsgSefipGerado = QStringLiteral("Arquivos gerados com Sucesso.");
inline const QString kPerguntaConferenciaArquivos =
    QStringLiteral("Deseja Imprimir Relatório para Conferência dos Arquivo Gerados?");
inline const QString kMsgSefipNaoGerado = QStringLiteral("O arquivo da SEFIP não foi gerado:");
// %1: the creditor ("NOME (CPFCNPJ)"), %2: the repeated letters.
inline const QString kMsgSefipLetrasRepetidas = QStringLiteral(
    "%1: o nome tem a mesma letra três vezes seguidas (\"%2\"), que a SEFIP recusa; corrija o nome no cadastro do "
    "credor.");
// The FGTS indicators of the form's list ("1 - GRF no prazo" ...), by their digit.
inline const QStringList kIndicadoresFgts = {QStringLiteral("1 - GRF no prazo"), QStringLiteral("2 - GRF em atraso"),
                                             QStringLiteral("3 - GRF em atraso - Ação Fiscal"),
                                             QStringLiteral("5 - Individualização "),
                                             QStringLiteral("6 - Individualização - Ação Fiscal")};
inline const QStringList kIndicadoresInss = {QStringLiteral("1 - no prazo"), QStringLiteral("2 - em atraso"),
                                             QStringLiteral("3 - não gera GPS")};

struct OpcoesSefip {
    Competencia competencia{1, 2000};
    QString undGestora;
    QString unidade; // the work unit's name, for the refusal when the managing unit is not registered
    QString pasta;
    // The first three characters of the chosen "CODIGO - DESCRICAO" item.
    QString codigoRecolhimento;
    QChar indicadorFgts = u'1'; // 1, 2, 3, 5 or 6
    QDate dataFgts;             // written unless the indicator is 1
    QChar indicadorInss = u'1'; // 1, 2 or 3
    QDate dataInss;             // written only for indicator 2
    QString codigoGps = QStringLiteral("2402");
};

// One provider of the month (SQLReg30 beside its SQLReg30EstPG row; fields
// spelt as those columns).
struct PrestadorSefip {
    QString CPFCNPJ, PISPASEP, NOME, CATEGORIA, CBO;
    Currency SOMA;    // INSS base of the month's payments
    Currency ESTORNO; // INSS base of the month's reversals
    // What the worker record declares: never below zero.
    Currency valor() const;
};

enum class OrdemPrestadores { PisPasep, Nome };

struct ResultadoSefip {
    QStringList problemas; // not empty: nothing was written
    QString arquivo;       // the file written
    int trabalhadores = 0; // records 30 (none: the month without service payments)
    bool gerado() const { return !arquivo.isEmpty(); }
    // What the user is told when nothing was written.
    QString mensagem() const;
};

class GeradorSefip {
public:
    explicit GeradorSefip(db::Database& banco);

    // The recolhimento codes as the form lists them: "CODIGO - DESCRICAO", in code order.
    QStringList codigosRecolhimento() const;
    // The month's providers with their payments and reversals. Without
    // `comPis` the ones without a PIS/PASEP come too (the check print of
    // every provider).
    std::vector<PrestadorSefip> prestadores(const Competencia& competencia, const QString& undGestora, bool comPis,
                                            OrdemPrestadores ordem) const;
    // Checks everything, then writes the file (atomically) when nothing is wrong.
    ResultadoSefip gerar(const OpcoesSefip& opcoes) const;

private:
    db::Database& banco_;
};

} // namespace tavrin
