#pragma once
// What the save rules of the cash rows share: the kind of a row (which
// window writes it), the captions its window gives its fields, and the
// lookups of the rows it names, as the road brings them (the imported set
// first, then the database).
#include "registries/RegrasGravacao.h"

#include <optional>

namespace tavrin::regras::caixa {

inline const QString kTabela = QStringLiteral("TBCAIXA");

std::optional<int> inteiro(const LinhaRegra& l, QStringView coluna);

// The kind of a cash row, by the window that writes it.
struct TipoCaixa {
    int rd = 0, oe = 0, tpl = 0;
    bool retencao = false; // a withholding a payment wrote (RETENCAO 'S')
    bool nemp = false, nempRp = false;

    explicit TipoCaixa(const LinhaRegra& l);
    // A receipt of the budget revenue window (not a payment's withholding
    // nor its reversal, which name a commitment).
    bool receitaDaJanela() const { return rd == 1 && oe == 1 && !retencao && !nemp && !nempRp; }
    // An entry of the extra-budget revenue window (a receipt may name the
    // commitment it came from).
    bool receitaExtraDaJanela() const { return rd == 1 && oe == 2 && tpl == 1 && !retencao && !nempRp; }
    bool despesaExtra() const { return rd == 2 && oe == 2 && !nempRp; }
    bool pagamentoRestos() const { return rd == 2 && oe == 2 && nempRp; }
    bool pagamentoEmpenho() const { return rd == 2 && oe == 1; }
    bool transferencia() const { return rd == 3; }
    // A receipt, a payment or a transfer: the rows the cash-entry windows
    // write with a fonte, its detail and a history.
    bool movimento() const { return rd >= 1 && rd <= 3; }
};

// The caption the window of the row's kind gives the field of `coluna`,
// without the mark of a required field ("Histórico"); empty when its window
// has none.
QString legendaCampo(const TipoCaixa& tipo, QStringView coluna);
// The refusal of a required field of the row's window left empty or
// invalid, naming its caption, in the words of that window.
QString msgCampoObrigatorio(const TipoCaixa& tipo, QStringView coluna);
FalhaRegra falhaObrigatoria(const TipoCaixa& tipo, const LinhaRegra& l, const char* coluna);

// An account of the chart as the cash rules read it.
struct ContaCaixa {
    bool existe = false;
    QString tipo, grupoPcasp, pcasp, anoRp;
    std::optional<int> grupo;
    int transferencia = 0, extraOrc = 0;
    bool bancaria() const { return existe && tipo == u"1"; }
};
ContaCaixa lerConta(const ContextoRegra& c, int codigo);

// The competência of the row ("aaaamm" of its MMAA), else the road's.
QString ordemCompetencia(const ContextoRegra& c, const LinhaRegra& l);
// The exercise of the row (its MMAA's year), else the road's.
int exercicioDaLinha(const ContextoRegra& c, const LinhaRegra& l);

// Whether the road replaces the rows of the row's month with those it
// brings (the month's import): the stored rows of that month are then not
// the row's neighbours, the rows the road brings are.
inline bool substituiMes(const ContextoRegra& c)
{
    return static_cast<bool>(c.trazido);
}

FalhaRegra falha(const char* coluna, const QString& valor, const QString& mensagem);

// The rules of each family, assembled by regrasTesouraria().
std::vector<RegraGravacao> regrasCamposCaixa();
std::vector<RegraGravacao> regrasMovimentosCaixa();
std::vector<RegraGravacao> regrasConciliacao();
std::vector<RegraGravacao> regrasCodigosCaixa();

} // namespace tavrin::regras::caixa
