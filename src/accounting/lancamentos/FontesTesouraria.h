#pragma once
// What the treasury and payment entries read, taken once per rebuild with
// the other sources (FontesLancamentos::tesouraria): the cash rows (tbCaixa)
// split by month and kind, the liquidation reversals by month, and the
// look-ups they need as hash maps: the chart's bank and extra-budget accounts
// by CODIGO, the managing unit of a work group, the revenue items of the
// working revenue edition, and the rules of the budget revenue (event 2)
// grouped by the start of their REFERENCIA.
//
//   for (const CaixaFonte& c : FontesLancamentos::doMes(f.tesouraria.transferencias, mmaa)) ...
//   const QString banco = f.tesouraria.contabil(f.tesouraria.conta(c.CODCONTA));
#include "accounting/lancamentos/RegrasEventos.h"
#include "core/Currency.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace tavrin {

namespace db {
class Database;
class Transaction;
} // namespace db

class FontesLancamentos;
struct UnidadeLancamento;

// Rows and look-ups, fields spelt as the columns. A row without
// FT_EXERCICIO takes its exercise by its kind: "2" for an opening row (RD 0)
// and a restos a pagar payment, "1" for any other.
struct CaixaFonte {
    int ID = 0, CODIGO = 0, CHAVE = 0, CODCONTA = 0, TPLANCAMENTO = 0, TIPO_LAN_REC = 0;
    QDate DATAMOV;
    Currency VALOR, VL_EMP, VL_PG_RPP, VL_PG_RPNP;
    QString CODRECEITA, TPPAGO, MMAA, ANO_RP, FT_EXERCICIO, DETALHE_FT, ATRIBUTO_SF_DEB, ATRIBUTO_SF_CRED;
    std::optional<int> NEMP, PARCELA, NEMP_RP;
    int OE = 0;
    // TPLANCAMENTO 1 is the movement itself, any other value its reversal.
    bool estorno() const { return TPLANCAMENTO != 1; }
    // Names the row in a failure of the rebuild.
    QString origem() const;
    // The MSC fonte of the row (FT_EXERCICIO, TPPAGO and DETALHE_FT). A row
    // without its fonte (TPPAGO) cannot be posted, as a rule on a summary
    // account cannot (FalhaLancamento): an FR of no fonte would reach the MSC.
    QString fonteRecursos() const;
};

struct EstornoLiquidacaoFonte {
    int CODIGO = 0, EMPENHO = 0, PARCELA = 0;
    QString ORGAO, MMAA;
    QDate DATA;
    Currency VALOR;
};
struct ContaFonte {
    int CODIGO = 0;
    QString CONTABIL_PCASP, TIPOCONTA, CONTA, DESCRICAO, ANO_RP;
    std::optional<int> GRUPO_CONTA;
    int EXTRAORC = 0;
    bool bancaria() const { return TIPOCONTA == u"1"; }
};
// A restos a pagar row (tbRestosAPG), read with the budget sources
// (FontesLancamentos::resto by NEMP and ANO).
struct RestoAPagarFonte {
    int NEMP = 0;
    QString ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, DETALHE_FT, SUBELEMENTO, SUBELEMENTO_STN,
        TPCRED, MMAA;
    std::optional<int> DIVIDACONSOLIDADA;
    Currency VALOR_RP_P, VALOR_RP_NP;
};

// The rules one budget revenue row posts, in the order of its pairs.
struct RegrasDaReceita {
    std::vector<const RegraEvento*> gerais;      // a receipt's universal rules; none for a deduction
    std::vector<const RegraEvento*> especificas; // the rules of its code, or a deduction's from "9" on
    // Some pair moves the row's own bank account (the placeholder 111110200).
    bool movimentaBanco() const;
};

// The rules of the budget revenue, ready for each row: the universal ones,
// the rules of each start of REFERENCIA (its first two characters, or the
// one of a one-character reference) longest reference first, and the rules
// from the first of REFERENCIA "9" to the last, which every deduction takes
// when there is such a rule.
class RegrasReceita {
public:
    RegrasReceita() = default;
    explicit RegrasReceita(const std::vector<RegraEvento>& regrasDoEvento);

    const std::vector<RegraEvento>& gerais() const { return gerais_; }
    const std::vector<RegraEvento>& deducoes() const { return deducoes_; }
    // The longest REFERENCIA that begins the revenue code `codigo`, found in
    // the code's own groups only, with every rule of that same REFERENCIA;
    // none when no reference begins it. A one-character reference is met
    // before the longer references of its digit, as the rule order has it.
    std::vector<const RegraEvento*> especificas(const QString& codigo) const;
    // The rules of a row of STN code `codigoStn` (padded with zeros to ten
    // characters before it is compared): a receipt takes the universal rules
    // and those of its code; a deduction no universal rule, and every rule
    // from the first of REFERENCIA "9" on or, without such a rule, those of
    // its code. The revenue entries post exactly these.
    RegrasDaReceita daReceita(const QString& codigoStn, bool deducao) const;

private:
    std::vector<RegraEvento> gerais_, deducoes_;
    QHash<QString, std::vector<RegraEvento>> porInicio_;
};

class FontesTesouraria {
public:
    // `regras`: the rebuild's event rules, already read. The revenue items are
    // those of the working revenue edition (ctx().VersaoReceita).
    static FontesTesouraria ler(db::Database& banco, db::Transaction& t, const RegrasEventos& regras);

    // The chart account of a code; a code not in the chart cannot be posted
    // (FalhaLancamento).
    const ContaFonte& conta(int codigo) const;
    // Its PCASP account; an account without one cannot be posted.
    static QString contabil(const ContaFonte& conta);
    // The STN code of a revenue item of the edition; an item not found cannot
    // be posted.
    const QString& codigoSTN(const QString& codReceita) const;

    // tbCaixa by month ("MMAAAA") and kind (RD, OE), in DATAMOV order.
    QHash<QString, std::vector<CaixaFonte>> receitasOrcamentarias; // RD 1 OE 1
    QHash<QString, std::vector<CaixaFonte>> receitasExtra;         // RD 1 OE 2
    QHash<QString, std::vector<CaixaFonte>> pagamentos;            // RD 2 OE 1
    QHash<QString, std::vector<CaixaFonte>> despesasExtra;         // RD 2 OE 2 without NEMP_RP
    QHash<QString, std::vector<CaixaFonte>> pagamentosRestos;      // RD 2 OE 2 with NEMP_RP
    QHash<QString, std::vector<CaixaFonte>> transferencias;        // RD 3 OE 3
    QHash<QString, std::vector<CaixaFonte>> manuais;               // RD 4: manual and closing entries
    std::vector<CaixaFonte> aberturas;                             // RD 0 OE 0, every month
    QHash<QString, std::vector<EstornoLiquidacaoFonte>> estornosLiquidacao;

    QHash<int, ContaFonte> contas;
    QHash<int, QString> unidadePorGrupo; // tborgao GRUPO_CONT -> UND_GESTORA of its first body
    QHash<QString, QString> receitas;    // TBRECEITA CODIGO -> CODIGOSTN
    RegrasReceita regrasReceita;
};

// The managing unit of an account's work group (GRUPO_CONTA): the unit of the
// first body of that group and its MSC PO; a group without a body or a unit
// without its record cannot be posted.
UnidadeLancamento unidadeDoGrupo(const FontesLancamentos& f, const ContaFonte& conta);
// The managing unit of work group `grupo` (an opening or manual row's
// TPLANCAMENTO): that of the group's first body, with its MSC PO.
UnidadeLancamento unidadeDoGrupo(const FontesLancamentos& f, int grupo);

} // namespace tavrin
