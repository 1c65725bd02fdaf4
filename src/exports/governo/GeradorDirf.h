#pragma once
// The DIRF file (declaration of income tax withheld at source) of one
// managing unit for one calendar year, in the pipe-separated layout the
// Receita Federal publishes for each reference year: the individuals paid
// for services under receipt code 0588 and, from the 2018 calendar year, the
// companies whose income tax was withheld under 1708, each with twelve
// monthly values per kind of amount.
//
// The run changes nothing in the database. A payment whose IRRF base
// percentage (VIBIRRF) is zero or empty counts with its whole gross amount.
//
//   GeradorDirf g(banco);
//   const ResultadoDirf r = g.gerar(opcoes);   // r.mensagem empty: r.resumo.arquivo written
#include "core/Currency.h"
#include "core/Interaction.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kMsgConversorDirf =
    QStringLiteral("Informe o Conversor do DESCONTO de IRRF e INSS no Plano de Contas.");
inline const QString kMsgConversorIrrfSemRetencao =
    QStringLiteral("A chave %1, informada como Conversor do IRRF, não é de uma conta de retenção do Plano de "
                   "Contas: informe a chave da conta de Retenção de IRRF.");
inline const QString kMsgAnoSemLeiauteDirf =
    QStringLiteral("Não há leiaute da DIRF para o ano-calendário %1: o arquivo é gerado para os anos-calendário "
                   "de 2017 a 2021.");
inline const QString kMsgDirfNaoGerada = QStringLiteral("O arquivo da DIRF não foi gerado:");
inline const QString kMsgDirfGerada = QStringLiteral("Arquivos gerados com Sucesso.");
inline const QString kPerguntaBaseCalculoDirf =
    QStringLiteral("Deseja gerar os valores da BASE DE CÁLCULO dos prestadores de serviços NOVAMENTE?\r\rS - Sim    "
                   "N - Não");

// The layout of one reference year (the calendar year plus one).
struct EdicaoDirf {
    int anoCalendario;
    QString identificador; // the layout identifier of the header
    bool ridac;            // exempt per-diem income of individuals
    bool juridicas;        // the companies under receipt code 1708
};
const EdicaoDirf* edicaoDirf(int anoCalendario);

struct OpcoesDirf {
    int anoCalendario = 0;
    QString undGestora;
    QString unidade; // the work unit's name, for the refusal when the managing unit is not registered
    QString pasta;
    // Keys (CHAVE) of the IRRF and INSS withholding accounts, as typed.
    QString conversorIrrf, conversorInss;
    bool retificadora = false;
    QString reciboAnterior;
    // "Todos os Fornecedores"; otherwise only who had IRRF withheld.
    bool todosFornecedores = false;
    // RespostaBaseCalculoDIRF: the taxable and exempt income are declared.
    bool baseCalculo = true;
};

// What the check print shows of the last file written.
struct ResumoDirf {
    QString arquivo;
    QString cnpjDeclarante;
    int anoCalendario = 0;
    QString tipoDeclaracao; // "ORIGINAL" or "RETIFICADORA"
    QString reciboAnterior;
    QString reteveIrrf; // "SIM" or "NÃO"
    int quantidadeBeneficiarios = 0;
    Currency TotalRTRTDIRF, TotalRTPODIRF, TotalRTIRFDIRF, TotalRIDACDIRF;
};

struct ResultadoDirf {
    QString mensagem; // empty when the file was written
    MsgIcon icone = MsgIcon::None;
    ResumoDirf resumo;
    bool gerado() const { return mensagem.isEmpty(); }
};

// A month's value as the layout writes it: whole cents, at least three
// digits (0,50 is "050", zero "000"), halves away from zero.
QString valorDirf(Currency valor);

class GeradorDirf {
public:
    explicit GeradorDirf(db::Database& banco);
    ResultadoDirf gerar(const OpcoesDirf& opcoes) const;

private:
    db::Database& banco_;
};

} // namespace tavrin
