// The balance refusals of the month's import: after the last reader, every
// commitment and restos a pagar the month moves is held to the balances its
// windows keep, and a refusal names the row of the set that broke them. The
// appropriations' and banks' balances are SaldosDotacoesImportacao.cpp's.
#include "interchange/ConferenciaImportacao.h"
#include "interchange/SaldosImportacaoInterno.h"

#include "core/Interaction.h"
#include "core/Windows1252.h"
#include "db/Catalogo.h"
#include "db/Database.h"
#include "db/Query.h"
#include "execution/AnulacaoEmpenho.h"
#include "execution/EstornoLiquidacao.h"
#include "execution/Liquidacao.h"
#include "execution/PagamentoEmpenho.h"
#include "execution/RestosAPagar.h"
#include "registries/RegrasGravacao.h"
#include "treasury/RestosAPagarCaixa.h"
#include "interchange/ArquivosIntercambio.h"
#include "interchange/ImportacaoIntercambio.h"
#include "interchange/LeituraImportacao.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <functional>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace tavrin::intercambio {

using namespace saldos;

namespace {

// A row of the month that moves a balance, in the order the balance moved:
// by date, then by the readers' order of the files, then by line.
struct Movimento {
    QDate data;
    int ordem = 0; // the file's place among the readers' files
    QString arquivo;
    const ArquivosDoMes::Linha* linha = nullptr;
    std::function<void()> aplicar;
};

void ordenarMovimentos(std::vector<Movimento>& movimentos)
{
    std::stable_sort(movimentos.begin(), movimentos.end(), [](const Movimento& a, const Movimento& b) {
        if (a.data != b.data)
            return a.data < b.data;
        if (a.ordem != b.ordem)
            return a.ordem < b.ordem;
        return a.linha->numero < b.linha->numero;
    });
}

// The movement after which the balances went wrong for the last time (they
// stay wrong to the month's end): `errado` read before the first and after
// each; none when they were wrong before the month and never right in it.
const Movimento* movimentoQueQuebra(std::vector<Movimento>& movimentos, const std::function<bool()>& errado)
{
    ordenarMovimentos(movimentos);
    bool antes = errado();
    const Movimento* quebra = nullptr;
    for (const Movimento& m : movimentos) {
        m.aplicar();
        const bool agora = errado();
        if (agora && !antes)
            quebra = &m;
        antes = agora;
    }
    return antes ? quebra : nullptr;
}

// A row of the month of 0,00, among those that move a balance: no window
// stores one, and the balance it leaves wrong is its fault, whichever row
// the balance broke at. Each file's amount column, and which of its rows
// to look at.
struct ValorDoArquivo {
    QString arquivo;
    const char* coluna;
    std::function<bool(const ArquivosDoMes::Linha&)> escolher;
};

const ArquivosDoMes::Linha* linhaDeValorZero(ArquivosDoMes& arquivos, const std::vector<ValorDoArquivo>& valores,
                                             QString* arquivo)
{
    for (const ValorDoArquivo& v : valores)
        for (const ArquivosDoMes::Linha& l : arquivos.linhas(v.arquivo))
            if (v.escolher(l) && !ArquivosDoMes::campo(v.arquivo, l, v.coluna).isEmpty() &&
                ArquivosDoMes::valor(v.arquivo, l, v.coluna).isZero()) {
                *arquivo = v.arquivo;
                return &l;
            }
    return nullptr;
}

// A commitment's balances, those before the month read from the year (the
// month's rows stored by the readers left out), the month's added row by row
// from its files.
struct SaldosEmpenho {
    Currency empenhado, anulado, liquidado, estornado, pago;
    Currency liquido() const { return liquidado - estornado; }
    Currency aLiquidar() const { return empenhado - anulado - liquido(); }
};

// Which rule a commitment's balances break, in the words of the refusal;
// empty when none.
QString regraQuebradaEmpenho(qint64 nemp, const SaldosEmpenho& s)
{
    if (s.liquido().isNegative())
        return u"o empenho %1 fica com %2 liquidado (descontados os estornos): os estornos de liquidação passam das "
               u"liquidações"_s.arg(nemp)
                   .arg(s.liquido().format());
    if (s.aLiquidar().isNegative())
        return u"o empenho %1 fica com %2 liquidado (descontados os estornos), mais que os %3 empenhados menos "
               u"anulados"_s.arg(nemp)
                   .arg(s.liquido().format(), (s.empenhado - s.anulado).format());
    if (s.pago > s.liquido())
        return u"o empenho %1 fica com %2 pago (descontados os estornos), mais que os %3 liquidados"_s.arg(nemp).arg(
            s.pago.format(), s.liquido().format());
    if (s.pago.isNegative())
        return u"o empenho %1 fica com %2 pago (descontados os estornos): os estornos de pagamento passam dos "
               u"pagamentos"_s.arg(nemp)
                   .arg(s.pago.format());
    return {};
}

// The refusal of the row that broke a commitment's balances, as the table's
// refusals read: its column and value, then what its window says of such a
// value (the balances before the row tell which sentence), then the
// balance it leaves wrong.
QString recusaNaJanelaEmpenho(const QString& arquivo, const ArquivosDoMes::Linha& l, const SaldosEmpenho& antes,
                              const QString& regra)
{
    const bool caixa = arquivo == u"CAIXA";
    const char* coluna = caixa ? "VL_EMP" : "VALOR";
    const Currency valor = ArquivosDoMes::valor(arquivo, l, coluna);
    QString janela;
    if (arquivo == u"ESTORNOEMP")
        janela =
            valor > antes.empenhado - antes.anulado - antes.pago ? kMsgAnulacaoSaldoPagar : kMsgAnulacaoSaldoLiquidar;
    else if (arquivo == u"LIQUIDACAO")
        janela = kMsgLiquidacaoSuperior + antes.aLiquidar().format();
    else if (arquivo == u"ESTORNOLIQUIDACAO")
        janela = kMsgEstornoMaiorSaldo;
    else if (caixa && ArquivosDoMes::campo(arquivo, l, "TPLANCAMENTO") == u"1")
        janela = kMsgLiquidadoMenorSemData;
    const QString mensagem = janela.isEmpty() ? regra : janela.simplified() + u" ("_s + regra + u")"_s;
    return regras::textoFalhaRegra(
        {QString(), QString::fromLatin1(coluna), valorExibido(arquivo, l, coluna), mensagem});
}

// The refusal of a commitment whose balances the month breaks, under the
// row of the set that broke them when the files are at hand.
QString quebraEmpenho(db::Database& banco, db::Transaction& transacao, const QString& competencia, qint64 nemp,
                      ArquivosDoMes& arquivos)
{
    const auto soma = [&](const QString& sql) {
        return banco.value(sql, {{u"n"_s, nemp}, {u"c"_s, competencia}}, &transacao).asCurrency();
    };
    // The balances at the month's end, as the windows read them.
    SaldosEmpenho fim;
    fim.empenhado = soma(u"select coalesce(sum(VALOR), 0) from TBEMPENHO where NEMP = :n"_s);
    fim.anulado = soma(u"select coalesce(sum(VALOR), 0) from TBESTORNOEMP where EMPENHO = :n"_s);
    fim.liquidado = soma(u"select coalesce(sum(VALOR), 0) from TBLIQUIDACAO where EMPENHO = :n"_s);
    fim.estornado = soma(u"select coalesce(sum(VALOR), 0) from TBESTORNOLIQ where EMPENHO = :n"_s);
    fim.pago = soma(u"select coalesce(sum(case when TPLANCAMENTO = 1 then VL_EMP else -VL_EMP end), 0) from TBCAIXA "
                    u"where NEMP = :n and RD = 2 and OE = 1 and TPLANCAMENTO in (1, 2)"_s);
    const QString regra = regraQuebradaEmpenho(nemp, fim);
    if (regra.isEmpty() || !arquivos.lidos())
        return regra;
    SaldosEmpenho s;
    s.empenhado = soma(u"select coalesce(sum(VALOR), 0) from TBEMPENHO where NEMP = :n and MMAA <> :c"_s);
    s.anulado = soma(u"select coalesce(sum(VALOR), 0) from TBESTORNOEMP where EMPENHO = :n and MMAA <> :c"_s);
    s.liquidado = soma(u"select coalesce(sum(VALOR), 0) from TBLIQUIDACAO where EMPENHO = :n and MMAA <> :c"_s);
    s.estornado = soma(u"select coalesce(sum(VALOR), 0) from TBESTORNOLIQ where EMPENHO = :n and MMAA <> :c"_s);
    s.pago = soma(u"select coalesce(sum(case when TPLANCAMENTO = 1 then VL_EMP else -VL_EMP end), 0) from TBCAIXA "
                  u"where NEMP = :n and RD = 2 and OE = 1 and TPLANCAMENTO in (1, 2) and MMAA <> :c"_s);
    std::vector<Movimento> movimentos;
    const auto juntar = [&](const QString& arquivo, int ordem, const char* coluna, const char* data,
                            const std::function<bool(const ArquivosDoMes::Linha&)>& doTipo,
                            const std::function<void(const ArquivosDoMes::Linha&)>& efeito) {
        for (const ArquivosDoMes::Linha& l : arquivos.linhas(arquivo))
            if (ArquivosDoMes::numero(arquivo, l, coluna) == nemp && doTipo(l))
                movimentos.push_back(
                    {ArquivosDoMes::data(arquivo, l, data), ordem, arquivo, &l, [efeito, &l] { efeito(l); }});
    };
    const auto todas = [](const ArquivosDoMes::Linha&) { return true; };
    const auto valor = [](const QString& a, const char* c) {
        return [a, c](const ArquivosDoMes::Linha& l) { return ArquivosDoMes::valor(a, l, c); };
    };
    const auto valorEmpenho = valor(u"EMPENHO"_s, "VALOR");
    const auto valorAnulacao = valor(u"ESTORNOEMP"_s, "VALOR");
    const auto valorLiquidacao = valor(u"LIQUIDACAO"_s, "VALOR");
    const auto valorEstorno = valor(u"ESTORNOLIQUIDACAO"_s, "VALOR");
    const auto bruto = valor(u"CAIXA"_s, "VL_EMP");
    const std::function<void(const ArquivosDoMes::Linha&)> empenha = [&](const auto& l) {
        s.empenhado += valorEmpenho(l);
    };
    const std::function<void(const ArquivosDoMes::Linha&)> anula = [&](const auto& l) {
        s.anulado += valorAnulacao(l);
    };
    const std::function<void(const ArquivosDoMes::Linha&)> liquida = [&](const auto& l) {
        s.liquidado += valorLiquidacao(l);
    };
    const std::function<void(const ArquivosDoMes::Linha&)> estorna = [&](const auto& l) {
        s.estornado += valorEstorno(l);
    };
    const std::function<void(const ArquivosDoMes::Linha&)> paga = [&](const auto& l) {
        const bool estorno = ArquivosDoMes::campo(u"CAIXA"_s, l, "TPLANCAMENTO") == u"2";
        s.pago += estorno ? -bruto(l) : bruto(l);
    };
    juntar(u"EMPENHO"_s, 0, "NEMP", "DATA", todas, empenha);
    juntar(u"ESTORNOEMP"_s, 1, "EMPENHO", "DATA", todas, anula);
    juntar(u"LIQUIDACAO"_s, 2, "EMPENHO", "DATA", todas, liquida);
    juntar(u"ESTORNOLIQUIDACAO"_s, 3, "EMPENHO", "DATA", todas, estorna);
    juntar(
        u"CAIXA"_s, 4, "NEMP", "DATAMOV",
        [](const ArquivosDoMes::Linha& l) {
            const auto c = [&l](const char* n) { return ArquivosDoMes::campo(u"CAIXA"_s, l, n); };
            return c("RD") == u"2" && c("OE") == u"1" && (c("TPLANCAMENTO") == u"1" || c("TPLANCAMENTO") == u"2");
        },
        paga);
    // A movement of the commitment of 0,00 is the one to name.
    std::vector<ValorDoArquivo> valores;
    for (const Movimento& m : movimentos) {
        const char* coluna = m.arquivo == u"CAIXA" ? "VL_EMP" : "VALOR";
        const ArquivosDoMes::Linha* linha = m.linha;
        valores.push_back({m.arquivo, coluna, [linha](const ArquivosDoMes::Linha& l) { return &l == linha; }});
    }
    QString zerado;
    if (const ArquivosDoMes::Linha* l = linhaDeValorZero(arquivos, valores, &zerado))
        return arquivos.onde(zerado, *l, regra);
    const SaldosEmpenho inicio = s;
    const Movimento* quebra = movimentoQueQuebra(movimentos, [&] { return !regraQuebradaEmpenho(nemp, s).isEmpty(); });
    if (!quebra)
        return regra;
    // The balances as the row found them: the month's rows before it again.
    s = inicio;
    for (const Movimento& m : movimentos) {
        if (&m == quebra)
            break;
        m.aplicar();
    }
    return arquivos.onde(quebra->arquivo, *quebra->linha,
                         recusaNaJanelaEmpenho(quebra->arquivo, *quebra->linha, s, regra));
}

// The month's last row of the files that lowers a balance of a restos a
// pagar (NEMP and ANO the columns that name it): `doTipo` picks the rows.
// `naJanela`, when given, says the refusal of the row named as its window
// would (empty: `motivo` alone).
QString ultimaLinhaRestos(ArquivosDoMes& arquivos, const std::vector<std::pair<QString, int>>& arquivosOrdem,
                          qint64 nemp, const QString& ano,
                          const std::function<bool(const QString&, const ArquivosDoMes::Linha&)>& doTipo,
                          const QString& motivo,
                          const std::function<QString(const QString&, const ArquivosDoMes::Linha&)>& naJanela = {})
{
    if (!arquivos.lidos())
        return motivo;
    // A movement of the resto of 0,00 is the one to name.
    std::vector<ValorDoArquivo> valores;
    for (const auto& [arquivo, ordem] : arquivosOrdem) {
        const bool caixa = arquivo == u"CAIXA";
        const char* colunaNemp = caixa ? "NEMP_RP" : arquivo == u"LIQUIDACAORP" ? "EMPENHO" : "NEMP";
        const char* colunaAno = caixa ? "ANO_RP" : "ANO";
        if (arquivo == u"RESTOSAPG")
            continue; // the register moves no balance of the month
        const QString nome = arquivo;
        valores.push_back({arquivo, caixa ? "VL_EMP" : "VALOR", [=](const ArquivosDoMes::Linha& l) {
                               return ArquivosDoMes::numero(nome, l, colunaNemp) == nemp &&
                                      ArquivosDoMes::campo(nome, l, colunaAno) == ano &&
                                      (!caixa || (ArquivosDoMes::campo(nome, l, "RD") == u"2" &&
                                                  ArquivosDoMes::campo(nome, l, "OE") == u"2"));
                           }});
    }
    QString zerado;
    if (const ArquivosDoMes::Linha* l = linhaDeValorZero(arquivos, valores, &zerado))
        return arquivos.onde(zerado, *l, motivo);
    std::vector<Movimento> movimentos;
    for (const auto& [arquivo, ordem] : arquivosOrdem) {
        const bool caixa = arquivo == u"CAIXA";
        const char* colunaNemp = caixa ? "NEMP_RP" : arquivo == u"LIQUIDACAORP" ? "EMPENHO" : "NEMP";
        const char* colunaAno = caixa ? "ANO_RP" : "ANO";
        for (const ArquivosDoMes::Linha& l : arquivos.linhas(arquivo))
            if (ArquivosDoMes::numero(arquivo, l, colunaNemp) == nemp &&
                ArquivosDoMes::campo(arquivo, l, colunaAno) == ano && doTipo(arquivo, l))
                movimentos.push_back(
                    {ArquivosDoMes::data(arquivo, l, caixa ? "DATAMOV" : "DATA"), ordem, arquivo, &l, [] {}});
    }
    if (movimentos.empty())
        return motivo;
    ordenarMovimentos(movimentos);
    const Movimento& ultimo = movimentos.back();
    const QString janela = naJanela ? naJanela(ultimo.arquivo, *ultimo.linha) : QString();
    return arquivos.onde(ultimo.arquivo, *ultimo.linha, janela.isEmpty() ? motivo : janela);
}

} // namespace

namespace {

const QString kSqlEmpenhosDoMes = uR"(
select NEMP from TBEMPENHO where MMAA = :c
union select EMPENHO from TBESTORNOEMP where MMAA = :c
union select EMPENHO from TBLIQUIDACAO where MMAA = :c
union select EMPENHO from TBESTORNOLIQ where MMAA = :c
union select NEMP from TBCAIXA where MMAA = :c and NEMP is not null and RD = 2 and OE = 1)"_s;

const QString kSqlRestosDoMes = uR"(
select NEMP, ANO from TBRESTOSAPG where MMAA = :c
union select EMPENHO, ANO from TBLIQUIDACAO_RP where MMAA = :c
union select NEMP, ANO from TBCANCEL_RESTOS where MMAA = :c
union select NEMP_RP, ANO_RP from TBCAIXA where MMAA = :c and NEMP_RP is not null and RD = 2 and OE = 2)"_s;

// What a restos a pagar's payments of every month paid, net of reversals.
const QString kSqlPagoRestos = uR"(
select coalesce(sum(case when TPLANCAMENTO = 2 then -VL_EMP else VL_EMP end), 0) from TBCAIXA
 where NEMP_RP = :n and ANO_RP = :a and RD = 2 and OE = 2 and TPLANCAMENTO in (1, 2))"_s;

// The month's reversals of a payment of a commitment or of a restos a
// pagar that name no payment.
const QString kSqlEstornoSemPagamento = uR"(
select first 1 CODIGO, NEMP, NEMP_RP, ANO_RP, VL_EMP from TBCAIXA
 where MMAA = :c and RD = 2 and TPLANCAMENTO = 2 and ESTORNO_ID is null
   and ((OE = 1 and NEMP is not null) or (OE = 2 and NEMP_RP is not null))
 order by CODIGO, ID)"_s;

std::optional<QString> estornoSemPagamento(db::Database& banco, db::Transaction& transacao, const QString& competencia,
                                           ArquivosDoMes& arquivos)
{
    db::Query q(banco, &transacao);
    q.setSql(kSqlEstornoSemPagamento);
    q.bind(u"c"_s, competencia);
    q.open();
    if (q.eof())
        return std::nullopt;
    const Currency bruto = q.field(4).asCurrency();
    const QString valor = bruto.format();
    const bool empenho = !q.field(1).isNull();
    const qint64 numero = empenho ? q.field(1).asInteger() : q.field(2).asInteger();
    const QString ano = q.field(3).asString().trimmed();
    const QString motivo =
        empenho ? u"o empenho %1 tem um estorno de pagamento de %2 que não se refere a nenhum pagamento dele"_s.arg(
                      QString::number(numero), valor)
                : u"os restos a pagar %1 de %2 têm um estorno de pagamento de %3 que não se refere a nenhum pagamento "
                  u"deles"_s.arg(QString::number(numero), ano, valor);
    const QString caixa = u"CAIXA"_s;
    return naLinha(
        arquivos, caixa,
        [&](const ArquivosDoMes::Linha& l) {
            const auto c = [&](const char* n) { return ArquivosDoMes::campo(caixa, l, n); };
            return c("RD") == u"2" && c("TPLANCAMENTO") == u"2" && ArquivosDoMes::valor(caixa, l, "VL_EMP") == bruto &&
                   (empenho ? c("OE") == u"1" && ArquivosDoMes::numero(caixa, l, "NEMP") == numero
                            : c("OE") == u"2" && ArquivosDoMes::numero(caixa, l, "NEMP_RP") == numero &&
                                  c("ANO_RP") == ano);
        },
        motivo);
}

// The month's payments of a commitment that pass what the commitment had
// liquidated up to their date (net of the reversals of both up to then):
// the payment window pays only what is liquidated on the payment's date.
// The earlier months' rows are all before the month's (their dates are in
// their months), the month's count up to the payment's date.
const QString kSqlPagamentoAntesDaLiquidacao = uR"(
select first 1 NEMP, DATAMOV, VL_EMP, LIQUIDADO, PAGO from (
  select p.NEMP, p.DATAMOV, p.VL_EMP,
         (select coalesce(sum(q.VALOR), 0) from TBLIQUIDACAO q where q.EMPENHO = p.NEMP
             and (q.MMAA || '' < :c or (q.MMAA = :c and q.DATA <= p.DATAMOV)))
       - (select coalesce(sum(x.VALOR), 0) from TBESTORNOLIQ x where x.EMPENHO = p.NEMP
             and (x.MMAA || '' < :c or (x.MMAA = :c and x.DATA <= p.DATAMOV))) as LIQUIDADO,
         (select coalesce(sum(case when g.TPLANCAMENTO = 1 then g.VL_EMP else -g.VL_EMP end), 0) from TBCAIXA g
           where g.NEMP = p.NEMP and g.RD = 2 and g.OE = 1 and g.TPLANCAMENTO in (1, 2)
             and (g.MMAA || '' < :c or (g.MMAA = :c and g.DATAMOV <= p.DATAMOV))) as PAGO
    from TBCAIXA p
   where p.MMAA = :c and p.RD = 2 and p.OE = 1 and p.TPLANCAMENTO = 1 and p.NEMP is not null)
 where PAGO > LIQUIDADO
 order by DATAMOV, NEMP)"_s;

// The month's payments of a commitment whose net and withholdings (the
// receipts of the same control naming the commitment) do not make its
// gross: the payment window's withholding grid must close.
const QString kSqlRetencoesSemFechar = uR"(
select first 1 NEMP, DATAMOV, VALOR, VL_EMP, RETIDO from (
  select p.NEMP, p.DATAMOV, p.VALOR, p.VL_EMP,
         (select coalesce(sum(r.VALOR), 0) from TBCAIXA r where r.CODIGO = p.CODIGO and r.RD = 1
             and r.TPLANCAMENTO = 1 and r.NEMP = p.NEMP) as RETIDO
    from TBCAIXA p
   where p.MMAA = :c and p.RD = 2 and p.OE = 1 and p.TPLANCAMENTO = 1 and p.NEMP is not null)
 where VALOR + RETIDO <> VL_EMP
 order by DATAMOV, NEMP)"_s;

std::optional<QString> pagamentoForaDaJanela(db::Database& banco, db::Transaction& transacao,
                                             const QString& competencia, ArquivosDoMes& arquivos)
{
    // The month's payment of the commitment, of that date and gross (or net).
    const auto pagamento = [&](qint64 nemp, const QDate& data, const char* coluna, const Currency& valor) {
        return [=](const ArquivosDoMes::Linha& l) {
            const QString caixa = u"CAIXA"_s;
            const auto c = [&](const char* n) { return ArquivosDoMes::campo(caixa, l, n); };
            return c("RD") == u"2" && c("OE") == u"1" && c("TPLANCAMENTO") == u"1" &&
                   ArquivosDoMes::numero(caixa, l, "NEMP") == nemp &&
                   ArquivosDoMes::data(caixa, l, "DATAMOV") == data && ArquivosDoMes::valor(caixa, l, coluna) == valor;
        };
    };
    db::Query q(banco, &transacao);
    q.setSql(kSqlPagamentoAntesDaLiquidacao);
    q.bind(u"c"_s, competencia);
    q.open();
    if (!q.eof())
        return naLinha(
            arquivos, u"CAIXA"_s,
            pagamento(q.field(0).asInteger(), q.field(1).asDate(), "VL_EMP", q.field(2).asCurrency()),
            u"o empenho %1 fica, com o pagamento de %2 de %3, com %4 pago (descontados os estornos), mais que os "
            u"%5 liquidados até essa data, e a janela de pagamento só paga o que está liquidado na data do "
            u"pagamento"_s.arg(q.field(0).asString())
                .arg(q.field(1).asDate().toString(u"dd/MM/yyyy"_s), q.field(2).asCurrency().format(),
                     q.field(4).asCurrency().format(), q.field(3).asCurrency().format()));
    q.close();
    q.setSql(kSqlRetencoesSemFechar);
    q.bind(u"c"_s, competencia);
    q.open();
    if (!q.eof()) {
        // A withholding of the payment's of 0,00 (its code in the file and
        // its commitment) is the one to name: no grid writes one.
        const auto doPagamento =
            pagamento(q.field(0).asInteger(), q.field(1).asDate(), "VALOR", q.field(2).asCurrency());
        const QString caixa = u"CAIXA"_s;
        QString codigo;
        for (const ArquivosDoMes::Linha& l : arquivos.linhas(caixa))
            if (codigo.isEmpty() && doPagamento(l))
                codigo = ArquivosDoMes::campo(caixa, l, "CODIGO");
        const qint64 nemp = q.field(0).asInteger();
        const auto retencaoZerada = [&](const ArquivosDoMes::Linha& l) {
            return !codigo.isEmpty() && ArquivosDoMes::campo(caixa, l, "CODIGO") == codigo &&
                   ArquivosDoMes::campo(caixa, l, "RD") == u"1" && ArquivosDoMes::numero(caixa, l, "NEMP") == nemp &&
                   ArquivosDoMes::valor(caixa, l, "VALOR").isZero();
        };
        bool zerada = false;
        for (const ArquivosDoMes::Linha& l : arquivos.linhas(caixa))
            zerada = zerada || retencaoZerada(l);
        return naLinha(arquivos, caixa,
                       zerada ? std::function<bool(const ArquivosDoMes::Linha&)>(retencaoZerada) : doPagamento,
                       u"o pagamento do empenho %1 de %2 tem líquido de %3 e retenções de %4, que não somam o bruto de "
                       u"%5, e a janela de pagamento só grava quando o líquido mais as retenções é o bruto"_s
                           .arg(q.field(0).asString())
                           .arg(q.field(1).asDate().toString(u"dd/MM/yyyy"_s), q.field(2).asCurrency().format(),
                                q.field(4).asCurrency().format(), q.field(3).asCurrency().format()));
    }
    return std::nullopt;
}

} // namespace

QString saldoForaDoEmpenho(db::Database& banco, db::Transaction& transacao, const QString& competencia,
                           const QString& pasta, const QString& unidadeGestora)
{
    ArquivosDoMes arquivos(pasta, unidadeGestora, competencia);
    std::vector<int> empenhos;
    for (const auto& linha : db::selectRows(banco, kSqlEmpenhosDoMes, {{u"c"_s, competencia}}, &transacao))
        empenhos.push_back(linha[0].asInt());
    // The rules the liquidation, the payment and the annulment windows
    // keep, read as they read them: what is left to liquidate (committed
    // less annulled less liquidated net of reversals), and the liquidations
    // net of reversals against the payments net of reversals.
    // A reversal of a payment names the payment it reverses (linked again
    // after the readers): one naming none reverses nothing the month holds.
    if (const auto orfao = estornoSemPagamento(banco, transacao, competencia, arquivos))
        return *orfao;
    for (const int nemp : empenhos)
        if (QString quebra = quebraEmpenho(banco, transacao, competencia, nemp, arquivos); !quebra.isEmpty())
            return quebra;
    std::vector<std::pair<int, QString>> restos;
    for (const auto& linha : db::selectRows(banco, kSqlRestosDoMes, {{u"c"_s, competencia}}, &transacao))
        restos.emplace_back(linha[0].asInt(), linha[1].asString().trimmed());
    // The balances the cancellation window reads: liquidations take from
    // the unprocessed part, payments from the processed one.
    // The refusal under the month's last row that lowers the balance it
    // names: a payment's reversal, a payment, a liquidation or a
    // cancellation of the resto.
    const std::vector<std::pair<QString, int>> ordem = {
        {u"RESTOSAPG"_s, 0}, {u"CANCELRESTOS"_s, 1}, {u"LIQUIDACAORP"_s, 2}, {u"CAIXA"_s, 3}};
    const auto pagamentoRestos = [](const QString& arquivo, const ArquivosDoMes::Linha& l, const char* tipo) {
        return arquivo == u"CAIXA" && ArquivosDoMes::campo(arquivo, l, "RD") == u"2" &&
               ArquivosDoMes::campo(arquivo, l, "OE") == u"2" &&
               ArquivosDoMes::campo(arquivo, l, "TPLANCAMENTO") == QLatin1StringView(tipo);
    };
    const auto cancelamento = [](const QString& arquivo, const ArquivosDoMes::Linha& l, const char* liquidado) {
        return arquivo == u"CANCELRESTOS" &&
               ArquivosDoMes::campo(arquivo, l, "LIQUIDADO") == QLatin1StringView(liquidado);
    };
    for (const auto& [nemp, ano] : restos) {
        const Currency pago = banco.value(kSqlPagoRestos, {{u"n"_s, nemp}, {u"a"_s, ano}}, &transacao).asCurrency();
        if (pago.isNegative())
            return ultimaLinhaRestos(
                arquivos, ordem, nemp, ano,
                [&](const QString& a, const ArquivosDoMes::Linha& l) { return pagamentoRestos(a, l, "2"); },
                u"os restos a pagar %1 de %2 ficam com %3 pago (descontados os estornos): os estornos de "
                u"pagamento passam dos pagamentos"_s.arg(nemp)
                    .arg(ano, pago.format()));
        const SaldosRP s = saldosCancelamento(banco, nemp, ano, &transacao);
        if (!s.encontrado)
            continue;
        // The row named, a cancellation or a liquidation, in its window's
        // words: the part's balance it found (what the month's last row
        // lowering it left, plus its own value) below its value.
        const auto naJanela = [](Currency saldo, const QString& motivo) {
            return [saldo, motivo](const QString& a, const ArquivosDoMes::Linha& l) -> QString {
                const Currency limite = saldo + ArquivosDoMes::valor(a, l, "VALOR");
                QString janela;
                if (a == u"CANCELRESTOS")
                    janela = (ArquivosDoMes::campo(a, l, "LIQUIDADO") == u"S"
                                  ? u"O valor dos Restos a Pagar Processados R$"_s
                                  : u"O valor dos Restos a Pagar Não Processados R$"_s) +
                             limite.format() + u" é inferior ao que está sendo CANCELADO!"_s;
                else if (a == u"LIQUIDACAORP")
                    janela = kMsgLiquidacaoRPSuperior + limite.format();
                if (janela.isEmpty())
                    return {};
                return regras::textoFalhaRegra(
                    {QString(), u"VALOR"_s, valorExibido(a, l, "VALOR"), janela + u" ("_s + motivo + u")"_s});
            };
        };
        if (s.naoProcessado.isNegative()) {
            const QString motivo = u"os restos a pagar %1 de %2 ficam com saldo não processado de %3: as liquidações "
                                   u"e os cancelamentos passam do inscrito"_s.arg(nemp)
                                       .arg(ano, s.naoProcessado.format());
            return ultimaLinhaRestos(
                arquivos, ordem, nemp, ano,
                [&](const QString& a, const ArquivosDoMes::Linha& l) {
                    return a == u"LIQUIDACAORP" || cancelamento(a, l, "N");
                },
                motivo, naJanela(s.naoProcessado, motivo));
        }
        if (s.processado.isNegative()) {
            const QString motivo = u"os restos a pagar %1 de %2 ficam com saldo processado de %3: os pagamentos e os "
                                   u"cancelamentos passam do liquidado"_s.arg(nemp)
                                       .arg(ano, s.processado.format());
            return ultimaLinhaRestos(
                arquivos, ordem, nemp, ano,
                [&](const QString& a, const ArquivosDoMes::Linha& l) {
                    return pagamentoRestos(a, l, "1") || cancelamento(a, l, "S");
                },
                motivo, naJanela(s.processado, motivo));
        }
    }
    // Then each commitment within its appropriation, each payment within
    // what was liquidated on its date and with its withholdings, as their
    // windows saved them.
    if (const auto excesso = empenhoAcimaDaDotacao(banco, transacao, competencia, arquivos))
        return *excesso;
    if (const auto anulado = creditoAnuladoAcimaDaDotacao(banco, transacao, competencia, arquivos))
        return *anulado;
    if (const auto negativo = bancoNegativoBloqueado(banco, transacao, competencia, unidadeGestora, arquivos))
        return *negativo;
    if (const auto pagamento = pagamentoForaDaJanela(banco, transacao, competencia, arquivos))
        return *pagamento;
    return {};
}

} // namespace tavrin::intercambio
