#pragma once
// The totals the monthly "Atualizar" run rebuilds, held in memory while it
// runs, and the routines that post one amount into them.
//
// The run reads every tbPContas row and the year's appropriations once,
// posts every movement here, and writes the rows back at its end, in the
// same transaction as its resets. Lookups go through hash maps built at
// load: accounts by CODIGO, by NREC and by FUNCAO (the first row in CODIGO
// order), by CONTABIL_PCASP + ANO_RP; appropriations by their seven-part key;
// the accounting accounts of TBCONTABIL and TBCONTABILRPPS by CODCONTA; the
// revenue and expense summaries by code of any level.
//
// Where a movement of month m lands in competência month c (the period
// test): the month columns (DEBITO / CREDITO) when m = c, the earlier-months
// columns (VALORANTD / VALORANTC) when m < c, and also the bimester window
// (BIMESTREDEB / BIMESTRECRE) when m = c or m = c - 1. Month 00 (opening
// rows) is therefore in January's window.
#include "core/Currency.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <vector>

namespace tavrin::db {
class Database;
class Transaction;
} // namespace tavrin::db

namespace tavrin::atualizacao {

// Where one movement lands (IndicadorAtualizacao, ColunaAtualizacao).
struct Periodo {
    bool bimestre = false; // "S": in the bimester window
    bool doMes = false;    // "2": the competência month; otherwise an earlier month ("1")
};
Periodo periodoDoMes(int mes, int mesCompetencia);

// Debit ("+") or credit (any other sign) side of an account.
enum class Lado { Debito, Credito };

// The ten total columns an account carries (tbPContas, TBCONTABIL and
// TBCONTABILRPPS alike).
struct TotaisConta {
    Currency vanod, vanoc, debito, credito, valorantd, valorantc, bimestredeb, bimestrecre, vcancelamentodeb,
        vcancelamentocred;

    bool temValor() const;
    TotaisConta& operator+=(const TotaisConta& o);
    bool operator==(const TotaisConta&) const = default;
};

// One tbPContas row and its ten total columns.
struct ContaAtualizacao : TotaisConta {
    int codigo = 0;
    QString nrec, funcao, contabilPcasp, anoRp, sagresRec, sagresDesp;
    // The accounting accounts it rolls up to, and what the statement rows show.
    QString codConta, codContaRpps, descricao;
    bool empenhosAPagar = false; // RPEXERCICIO 'S'
    int transferencia = 0, extraOrc = 0;
    // The totals stored when the run began; none when one of them is null.
    std::optional<TotaisConta> gravado;
};

// Every tbPContas row, in CODIGO order.
class ContasAtualizacao {
public:
    void carregar(db::Database& banco, db::Transaction& t);
    // Writes the ten columns of every row whose stored totals differ from
    // the run's (the rows it posted nothing to end with zeros).
    void gravar(db::Database& banco, db::Transaction& t) const;

    ContaAtualizacao* porCodigo(int codigo);
    ContaAtualizacao* porNrec(const QString& nrec);
    ContaAtualizacao* porFuncao(const QString& funcao);
    ContaAtualizacao* porPcaspAno(const QString& contabilPcasp, const QString& ano);
    // The commitments-payable account: the first with RPEXERCICIO 'S'.
    ContaAtualizacao* empenhosAPagar();
    const std::vector<ContaAtualizacao>& contas() const { return contas_; }

private:
    std::vector<ContaAtualizacao> contas_;
    QHash<int, std::size_t> codigo_;
    QHash<QString, std::size_t> nrec_, funcao_, pcaspAno_;
    std::ptrdiff_t empenhosAPagar_ = -1;
};

// The rows of TBCONTABIL or of TBCONTABILRPPS, by CODCONTA: each ends with
// the sum of the accounts whose code has it among its levels (niveisConta).
// No row is created: a level without its row receives nothing.
enum class TabelaContabil { Contabil, Rpps };
class ContabeisAtualizacao {
public:
    void carregar(db::Database& banco, db::Transaction& t, TabelaContabil tabela);
    // Adds the totals to every row among the levels of the code.
    void somar(const QString& codConta, const TotaisConta& totais);
    // Writes the ten columns of every row whose stored totals differ from
    // the run's (the rows nothing reached end with zeros).
    void gravar(db::Database& banco, db::Transaction& t) const;
    const TotaisConta* linha(const QString& codConta) const;
    int tamanho() const { return int(linhas_.size()); }

private:
    struct Linha {
        TotaisConta totais;
        std::optional<TotaisConta> gravado;
    };
    TabelaContabil tabela_ = TabelaContabil::Contabil;
    QHash<QString, Linha> linhas_;
};

// The key of an appropriation: ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO,
// NDESP, FONTE.
struct ChaveDotacao {
    QString orgao, funcao, subfuncao, programa, acao, ndesp, fonte;
    QString texto() const; // "ORGAO;FUNCAO;...;FONTE", blanks trimmed
    bool vazia() const { return orgao.isEmpty() && ndesp.isEmpty(); }
};

// One tbLOADespesas row of the year: its law value and the columns the run owns.
struct DotacaoAtualizacao {
    ChaveDotacao chave;
    Currency leiAtual;
    Currency sup, anu, esp, ext, remanDeb, remanCred;
    Currency veMes, veAtMes, veBim, liqEmpMes, liqEmpAteMes, liqEmpBim, vpeMes, vpeAtMes, vpeBim;

    // The fifteen columns the run owns, in the order of the table's update.
    using Colunas = std::array<Currency, 15>;
    Colunas colunas() const;
    // Those stored when the run began; none when one of them is null.
    std::optional<Colunas> gravado;

    // VL_LEIATUAL + VL_SUP + VL_ESP + VL_EXT + VL_REMANDEB - VL_ANU - VL_REMANCRED
    Currency creditoAutorizado() const;
    // The authorised credit less what is committed (VL_VEMES + VL_VEATMES).
    Currency saldoLivre() const;
};

class DotacoesAtualizacao {
public:
    void carregar(db::Database& banco, db::Transaction& t, const QString& ano);
    // Writes every appropriation of the year whose stored columns differ
    // from the run's (those nothing reached end with zeros).
    void gravar(db::Database& banco, db::Transaction& t) const;
    DotacaoAtualizacao* localizar(const ChaveDotacao& chave);
    const std::vector<DotacaoAtualizacao>& dotacoes() const { return dotacoes_; }

private:
    QString ano_;
    std::vector<DotacaoAtualizacao> dotacoes_;
    QHash<QString, std::size_t> chave_;
};

// The rows of TBRECFOR, by revenue code of any level.
struct LinhaRecFor {
    Currency valorLei, valorMes, valorAtMes, valorBim;
};
class ReceitasFor {
public:
    LinhaRecFor& linha(const QString& codigo) { return linhas_[codigo]; }
    const std::map<QString, LinhaRecFor>& linhas() const { return linhas_; }
    // Inserts every row (the run has emptied the table before).
    void gravar(db::Database& banco, db::Transaction& t) const;

private:
    std::map<QString, LinhaRecFor> linhas_;
};

// The rows of TBDESPFOR, by expense-nature code of any level.
struct LinhaDespFor {
    Currency valorLei, valorMov, empMes, empAteMes, liqMes, liqAteMes, liqBim, pgMes, pgAteMes, pgBim;
};
class DespesasFor {
public:
    LinhaDespFor& linha(const QString& codigo) { return linhas_[codigo]; }
    const std::map<QString, LinhaDespFor>& linhas() const { return linhas_; }
    // Inserts every row with REL "200" (the run has emptied the table before).
    void gravar(db::Database& banco, db::Transaction& t) const;

private:
    std::map<QString, LinhaDespFor> linhas_;
};

// The levels of a ten-digit revenue or expense-nature code: the code, then
// its first 8, 6, 4, 3, 2 and 1 digits padded with zeros to ten; a level
// equal to the one before it is left out.
QStringList niveisCodigo(const QString& codigo);
// The levels of an eleven-character accounting code: the code, then its
// first 9, 7, 5, 4, 3, 2 and 1 characters padded with zeros to eleven; a
// level equal to the one before it is left out.
QStringList niveisConta(const QString& codConta);

// The answer of the account routines: the account posted, or the text of a
// failed lookup (MensagemErroAtualizacao).
struct ResultadoConta {
    ContaAtualizacao* conta = nullptr;
    QString MensagemErroAtualizacao;
    explicit operator bool() const { return conta != nullptr; }
};

// Status of the appropriation routines (ModoOperacao).
enum class ModoOperacao { Feito = 0, DotacaoNaoLocalizada = 1, SaldoInsuficiente = 2 };

// Finds the account by revenue code NREC (porReceita, kind "1") or by
// FUNCAO, and adds the amount to the side's bimester, month or
// earlier-months column. By revenue code, the earlier-months column
// receives nothing in competência 01.
ResultadoConta AtualizarContaPorClassificacao(ContasAtualizacao& contas, bool porReceita, const QString& codigo,
                                              Lado lado, Periodo periodo, Currency valor, int mesCompetencia);
// Finds the account by CODIGO and adds the amount, negated when
// tpLancamento is not 1 (a reversal).
ResultadoConta AtualizarContaPorCodigo(ContasAtualizacao& contas, int tpLancamento, Currency valor, Lado lado,
                                       Periodo periodo, int codigo);
// Adds the amount to the opening debit (VANOD) or credit (VANOC).
ResultadoConta AtualizarAberturaConta(ContasAtualizacao& contas, Lado lado, Currency valor, int codigo);

// Adds a decree of kind "S", "A", "E" or "X" to its credit column. An
// annulment above the authorised credit changes nothing.
ModoOperacao AplicarDecretoDotacao(DotacoesAtualizacao& dotacoes, const ChaveDotacao& chave, const QString& tipo,
                                   Currency valor);
// A commitment: the free balance before it is answered (the caller keeps it
// in the commitment's VL_SDFICHA whatever the status); the committed
// columns change only when the balance suffices.
struct ResultadoEmpenho {
    ModoOperacao modo = ModoOperacao::Feito;
    Currency saldoAnterior;
};
ResultadoEmpenho AplicarEmpenhoDotacao(DotacoesAtualizacao& dotacoes, const ChaveDotacao& chave, Periodo periodo,
                                       Currency valor);
// Liquidated less reversed into the liquidation columns; a missing
// appropriation changes nothing.
void AplicarLiquidacaoDotacao(DotacoesAtualizacao& dotacoes, const ChaveDotacao& chave, Periodo periodo,
                              Currency liquidado, Currency estornado);
// A payment (negative: its reversal) into the paid columns; a missing
// appropriation changes nothing.
void AplicarPagamentoDotacao(DotacoesAtualizacao& dotacoes, const ChaveDotacao& chave, Periodo periodo, Currency valor);
// The bimester, month and earlier-months amounts onto one side of an account.
void SomarExecucaoConta(ContaAtualizacao& conta, Lado lado, Currency bimestre, Currency mes, Currency anteriores);

} // namespace tavrin::atualizacao
