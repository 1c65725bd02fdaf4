#include "ReceitasFiscaisAno.h"
#include "CadastrosAno.h"

#include "CodigosReceitaAno.h"
#include "DocumentosCaixaAno.h"
#include "GeradorAno.h"
#include "Insercao.h"
#include "Sorteio.h"

#include "core/Competencia.h"
#include "core/Funcoes.h"
#include "db/Query.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace tavrin::gerador {

namespace {

// Codes of the 2018 to 2021 chart the year does not collect, read only in
// the previous exercise and in the forecast (the collected ones are the
// model's, ModeloAno::receitas).
struct CodigoFiscal {
    const char *codigo, *stn, *descr;
};
const CodigoFiscal kCodigos[] = {
    {"1718013100", "1718013101", "COTA-PARTE DO FPM - 1% DEZEMBRO"},
    {"1728012100", "1728012101", "COTA-PARTE DO IPVA"},
    {"1718015100", "1718015101", "COTA-PARTE DO ITR"},
    {"1728013100", "1728013101", "TRANSFERENCIAS DA LC 61/1989"},
    {"1990031100", "1990031101", "COMPENSACAO FINANCEIRA ENTRE REGIMES"},
    {"1218031100", "1218012101", "CONTRIBUICAO DO SERVIDOR INATIVO AO RPPS"},
    {"1610011100", "1610011101", "SERVICOS ADMINISTRATIVOS"},
    {"1922011100", "1922011101", "RESTITUICOES"},
    {"2422011100", "2422011101", "TRANSFERENCIAS DE CONVENIOS DOS ESTADOS"},
    {"7218011100", "7218031101", "CONTRIBUICAO PATRONAL INTRAORCAMENTARIA"},
};

// The receipts of each code, fonte and month, net of their reversals, and
// the month's last day of them.
const QString kSqlArrecadadoPorMes = QStringLiteral(R"(
select CODRECEITA, TPPAGO, MMAA, sum(iif(TPLANCAMENTO = 1, VALOR, -VALOR)), max(DATAMOV) from TBCAIXA
 where RD = 1 and OE = 1 and coalesce(TIPO_LAN_REC, 1) <= 1 and CODRECEITA is not null
 group by 1, 2, 3)");

// The forecast of each code the year collects or forecasts, by unit and
// fonte, with its STN code.
const QString kSqlPrevisoes = QStringLiteral(R"(
select f.CODIGO, f.UND_GESTORA, f.FONTE, f.VERSAO_REC, min(r.CODIGOSTN), sum(f.VL_LEIATUAL)
  from TBLOARECEITA f join TBRECEITA r on r.CODIGO = f.CODIGO and r.VERSAO = f.VERSAO_REC
 where f.ANOLOA = :ano and f.TIPO_LANC = 1
 group by f.CODIGO, f.UND_GESTORA, f.FONTE, f.VERSAO_REC
 order by f.CODIGO, f.UND_GESTORA, f.FONTE)");

// Receipts of every code by month, net of their reversals, with its STN
// code (the FUNDEB bases are picked by it) and the revenue account and bank
// they came in on.
const QString kSqlBasesFundeb = QStringLiteral(R"(
select c.CODRECEITA, c.MMAA, min(c.CHAVE), min(c.CODCONTA), min(c.TPPAGO), min(r.CODIGOSTN), min(r.DESCR),
       sum(iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR)), max(c.DATAMOV)
  from TBCAIXA c join TBRECEITA r on r.CODIGO = c.CODRECEITA and r.VERSAO = :versao
 where c.RD = 1 and c.OE = 1 and c.TIPO_LAN_REC = 1
 group by c.CODRECEITA, c.MMAA
 order by c.CODRECEITA, substring(c.MMAA from 3 for 4), substring(c.MMAA from 1 for 2))");

// Receipts and deductions of the fiscal rows as the receipt form writes
// them ("+" on the entry and on its reversal, FT_EXERCICIO 1), numbered
// after every cash row written so far.
struct LinhaReceita {
    std::int64_t chave, banco;
    QString receita, fonte;
    int tipo; // TIPO_LAN_REC: 1 the revenue, 3 to 5 its deductions
    QString detalhe;
    QDate dia;
    Currency valor;
    QString historico;
};

class CaixaReceitas {
public:
    CaixaReceitas(const ModeloAno& m, db::Database& banco, db::Transaction& t)
        : m_(m),
          insercao_(banco, t, QStringLiteral("TBCAIXA"),
                    {"CODIGO",     "CHAVE",  "CODCONTA",    "TPLANCAMENTO", "CODRECEITA", "DATAMOV",
                     "VALOR",      "RD",     "OE",          "DC",           "DOC",        "HISTORICO",
                     "RETENCAO",   "TPPAGO", "MMAA",        "DATACAD",      "OPERADOR",   "TIPO_LAN_REC",
                     "DETALHE_FT", "ID",     "COMPLEMENTO", "FT_EXERCICIO", "FORNECEDOR"}),
          codigo_(banco.value(QStringLiteral("select coalesce(max(CODIGO), 0) from TBCAIXA"), {}, &t).asInteger()),
          id_(banco.value(QStringLiteral("select coalesce(max(ID), 0) from TBCAIXA"), {}, &t).asInteger())
    {}
    // The row, and its reversal of `estorno` (not zero only where
    // estornavelNoMes) two days later.
    void receita(const LinhaReceita& l, Currency estorno)
    {
        const std::int64_t original = ++codigo_;
        // The taxpayer or paying body of the receipt, whom its reversal names too.
        const QString contribuinte = contribuinteDaReceita(m_, l.receita, original);
        gravar(l, 1, original, l.dia, l.valor, l.historico, db::Value(), contribuinte);
        if (!estorno.isZero())
            gravar(l, 2, ++codigo_, proximoDiaUtil(l.dia.addDays(2), true), estorno,
                   QStringLiteral("ESTORNO DE ") + l.historico, CompletarZeros(original, 5) + QStringLiteral("01"),
                   contribuinte);
    }
    // A row of `dia` reversed two days later stays in its month: the
    // reversal of a deduction of 30/12 or 31/12 would fall in the next
    // exercise, which the year's journal never reads, and that of another
    // month's in the next month, which the month's sums would miss.
    static bool estornavelNoMes(const QDate& dia) { return dia.addDays(2).month() == dia.month(); }
    QString tabela() const { return insercao_.tabela(); }
    std::int64_t linhas() const { return insercao_.linhas(); }

private:
    void gravar(const LinhaReceita& l, int tpLancamento, std::int64_t codigo, const QDate& dia, Currency valor,
                const QString& historico, const db::Value& complemento, const QString& contribuinte)
    {
        insercao_.gravar({codigo,
                          l.chave,
                          l.banco,
                          tpLancamento,
                          l.receita,
                          dia,
                          valor,
                          1,
                          1,
                          "+", // the receipt form writes deductions and reversals with "+" too
                          QStringLiteral("GUIA %1").arg(CompletarZeros(codigo, 6)),
                          historico.left(100),
                          "N",
                          l.fonte,
                          Competencia::doDia(dia).mmaaaa(),
                          dia,
                          m_.operador,
                          l.tipo,
                          l.detalhe,
                          ++id_,
                          complemento,
                          1,
                          contribuinte});
    }

    const ModeloAno& m_;
    Insercao insercao_;
    std::int64_t codigo_, id_;
};

} // namespace

// The STN codes (eight digits, kVersaoReceitaFiscal) of the transfers a city
// gives a fifth of to the FUNDEB: FPM, ICMS, the LC 87/96 relief, IPI on
// exports (LC 61/89), ITR and IPVA.
const char* const kBasesFundeb[] = {"17180121", "17280111", "17180611", "17280131", "17180151", "17280121"};

bool baseDoFundeb(const QString& stn)
{
    for (const char* b : kBasesFundeb)
        if (stn.startsWith(QLatin1String(b)))
            return true;
    return false;
}

int deducaoAlemDoFundeb(const QString& codigo)
{
    return codigo == u"1321001100" || codigo == u"1114511100" ? 10 : 0;
}

Currency vintePorCento(Currency base)
{
    return Currency::fromCents((base.cents() * 20 + 50) / 100);
}

void gravarReceitasFiscais(const ModeloAno& m, db::Database& banco, db::Transaction& t, std::uint64_t semente,
                           ResumoGeracao& r)
{
    Sorteio s(semente ^ 0x5A17F15CA1ULL);
    auto conta = [&](const QString& tabela, int n) {
        r.linhasPorTabela[tabela] += n;
        r.linhas += n;
    };

    for (const CodigoFiscal& c : kCodigos)
        cadastrarCodigoReceita(banco, t, m.ano, QString::fromLatin1(c.codigo), QString::fromLatin1(c.stn),
                               QString::fromLatin1(c.descr), r);

    // Deductions and amendment transfers of the year, on codes the year
    // collects and on their own revenue and bank accounts.
    CaixaReceitas caixa(m, banco, t);
    struct Movimento {
        const char* receita;
        int tipo;
        const char* detalhe;
        std::int64_t centavos;
    };
    // The FUNDEB deductions come last (gravarDeducoesFundeb), once every
    // receipt of their bases is written.
    const Movimento movimentos[] = {
        {"1321001100", 4, "0000", 30000},  // deduction of investment yields
        {"1114511100", 5, "0000", 50000},  // another deduction
        {"1713311100", 1, "3110", 150000}, // individual amendments
        {"1713311100", 1, "3120", 90000},  // bench amendments
    };
    // What each code collected in each fonte and month, net of reversals: a
    // month's deductions and amendments of a code stay within a tenth of it
    // each, the deductions on or after its last receipt of the month (the
    // bank pays nothing back before the money came in).
    struct DoMes {
        Currency arrecadado;
        QDate ultimo;
    };
    std::map<std::tuple<QString, QString, QString>, DoMes> doMes;
    {
        db::Query q(banco, &t);
        q.setSql(kSqlArrecadadoPorMes);
        q.open();
        for (; !q.eof(); q.next())
            doMes[{q.field(0).asString().trimmed(), q.field(1).asString().trimmed(), q.field(2).asString()}] = {
                q.field(3).asCurrency(), q.field(4).asDate()};
    }
    for (int mes = 1; mes <= 12; ++mes) {
        for (const Movimento& mv : movimentos) {
            const QString receita = QString::fromLatin1(mv.receita);
            const Receita* rc = nullptr;
            for (const Receita& x : m.receitas)
                if (x.codigo == receita)
                    rc = &x;
            if (!rc)
                continue;
            const int grupo = m.grupoArrecadador(rc->fonte);
            QDate dia = proximoDiaUtil(QDate(m.ano, mes, int(s.inteiro(5, 25))), true);
            Currency valor = s.centavos(mv.centavos / 2, mv.centavos);
            const bool deducao = mv.tipo > 1;
            // Some deductions are reversed in part a few days later, within
            // their month.
            const bool sorteada = deducao && s.chance(300);
            const DoMes d = doMes[{receita, rc->fonte, Competencia(mes, m.ano).mmaaaa()}];
            // An amendment brings at most a tenth of what the code brought in
            // the month: the SUS money is spent by the year's plans for it,
            // sized on its receipts, and an amendment of a fixed size would
            // leave most of a town's SUS money of the year unspent.
            const std::int64_t porCento = deducao ? deducaoAlemDoFundeb(receita) : 10;
            valor = std::min(valor, Currency::fromCents(d.arrecadado.cents() * porCento / 100));
            if (valor <= Currency())
                continue;
            if (deducao)
                dia = std::max(dia, d.ultimo);
            // A quarter of what was deducted: the receipt form reverses no
            // more than the row.
            const bool estornada = sorteada && CaixaReceitas::estornavelNoMes(dia);
            const Currency estorno = Currency::fromCents(valor.cents() / 4);
            const QString descr = deducao ? QStringLiteral("DEDUCAO DA RECEITA %1").arg(rc->descr)
                                          : QStringLiteral("ARRECADACAO DE %1").arg(rc->descr);
            // The amendments' details are offered from 2020 on; up to 2019
            // the receipt window lists "0000" and the pension details only.
            const QString detalhe = m.ano <= 2019 ? QStringLiteral("0000") : QString::fromLatin1(mv.detalhe);
            caixa.receita({m.contaReceita.at(receita), m.banco(grupo, rc->fonte), receita, rc->fonte, mv.tipo, detalhe,
                           dia, valor, descr},
                          estornada ? estorno : Currency());
        }
    }
    conta(caixa.tabela(), int(caixa.linhas()));

    // The previous exercise month by month, and two months of the one before
    // it (which no twelve-month window of this year reaches).
    Insercao exercAnt(banco, t, QStringLiteral("TBRECEITAEXERCANT"),
                      {"RECEITA", "VALOR", "MMAA", "UND_GESTORA", "FONTE", "VERSAO_REC", "TIPO_LAN_REC", "DETALHE_FT"});
    // Every code of the chart: the collected ones, then the others; each
    // FUNDEB base with its deduction, a fifth of the month's receipts.
    QStringList codigos;
    std::map<QString, QString> stn;
    for (const Receita& rc : m.receitas) {
        codigos << rc.codigo;
        stn[rc.codigo] = rc.stn;
    }
    for (const CodigoFiscal& c : kCodigos) {
        codigos << QString::fromLatin1(c.codigo);
        stn[QString::fromLatin1(c.codigo)] = QString::fromLatin1(c.stn);
    }
    auto exercicioAnterior = [&](const Competencia& comp) {
        for (const QString& receita : codigos) {
            const QString ug = receita.startsWith(u"1215") || receita.startsWith(u"1218") ? QStringLiteral("401001")
                                                                                          : QStringLiteral("201001");
            const Currency arrecadado = s.centavos(100000, 5000000);
            exercAnt.gravar({receita, arrecadado, comp.mmaaaa(), ug, "001", kVersaoReceitaFiscal, 1, "0000"});
            if (baseDoFundeb(stn.at(receita)))
                exercAnt.gravar(
                    {receita, vintePorCento(arrecadado), comp.mmaaaa(), ug, "001", kVersaoReceitaFiscal, 3, "0000"});
            if (receita == u"1321001100")
                exercAnt.gravar(
                    {receita, s.centavos(1000, 10000), comp.mmaaaa(), ug, "001", kVersaoReceitaFiscal, 4, "0000"});
            if (receita == u"1713311100")
                exercAnt.gravar(
                    {receita, s.centavos(10000, 500000), comp.mmaaaa(), ug, "001", kVersaoReceitaFiscal, 1, "3110"});
        }
    };
    for (int mes = 1; mes <= 12; ++mes)
        exercicioAnterior(Competencia(mes, m.ano - 1));
    exercicioAnterior(Competencia(11, m.ano - 2));
    exercicioAnterior(Competencia(12, m.ano - 2));
    conta(exercAnt.tabela(), int(exercAnt.linhas()));

    // The pension fund's órgão and the periods of December.
    QString rpps;
    for (const Orgao& o : m.orgaos)
        if (o.grupo == 4 && rpps.isEmpty())
            rpps = o.codigo;
    const PeriodosFiscais p = Competencia(12, m.ano).periodosFiscais();
    banco.execute(QStringLiteral("update TBINFOR_REORGF set ORGAORPPS = :rpps, ANO_ATUA = :a, ANO_ANTERIOR = :aa, "
                                 "MES_INICIO = :mi, BM_INICIO = :bi, BM_FIM = :bf, SM_INICIO = :si, SM_FIM = :sf, "
                                 "AN_INICIO = :ai, AN_FIM = :af"),
                  {{"rpps", rpps.isEmpty() ? db::Value() : db::Value(rpps)},
                   {"a", p.ANO_ATUA},
                   {"aa", p.ANO_ANTERIOR},
                   {"mi", p.MES_INICIO},
                   {"bi", p.BM_INICIO},
                   {"bf", p.BM_FIM},
                   {"si", p.SM_INICIO},
                   {"sf", p.SM_FIM},
                   {"ai", p.AN_INICIO},
                   {"af", p.AN_FIM}},
                  &t);
}

void gravarDeducoesFundeb(const ModeloAno& m, db::Database& banco, db::Transaction& t, std::uint64_t semente,
                          ResumoGeracao& r)
{
    Sorteio s(semente ^ 0xF0DEBD3D0CULL);
    std::vector<LinhaReceita> deducoes;
    db::Query q(banco, &t);
    q.setSql(kSqlBasesFundeb);
    q.bind(QStringLiteral("versao"), kVersaoReceitaFiscal);
    q.open();
    for (; !q.eof(); q.next()) {
        const Currency arrecadado = q.field(7).asCurrency();
        if (!baseDoFundeb(q.field(5).asString().trimmed()) || arrecadado <= Currency())
            continue;
        // On the month's last movement of the base: the fifth leaves the
        // bank after the money it is a fifth of came in.
        const QDate dia = q.field(8).asDate();
        deducoes.push_back({q.field(2).asInteger(), q.field(3).asInteger(), q.field(0).asString().trimmed(),
                            q.field(4).asString().trimmed(), 3, QStringLiteral("0000"), dia, vintePorCento(arrecadado),
                            QStringLiteral("DEDUCAO DA RECEITA %1").arg(q.field(6).asString().trimmed())});
    }
    q.close();
    CaixaReceitas caixa(m, banco, t);
    for (LinhaReceita& l : deducoes) {
        // Some are reversed in part two days later, within the month:
        // booked with that much too much, so that what stays is the fifth.
        Currency estorno;
        if (s.chance(300) && CaixaReceitas::estornavelNoMes(l.dia)) {
            estorno = Currency::fromCents(l.valor.cents() / 4);
            l.valor += estorno;
        }
        caixa.receita(l, estorno);
    }
    r.linhasPorTabela[caixa.tabela()] += caixa.linhas();
    r.linhas += caixa.linhas();

    // The forecast deduction, likewise a fifth of each base's forecast.
    Insercao loa(banco, t, QStringLiteral("TBLOARECEITA"),
                 {"CODIGO", "DATACAD", "VL_PROPOSTA", "VL_LEIATUAL", "ANOLOA", "UND_GESTORA", "FONTE", "OPERADOR",
                  "TIPO_LANC", "VERSAO_REC"});
    q.setSql(kSqlPrevisoes);
    q.bind(QStringLiteral("ano"), QString::number(m.ano));
    q.open();
    for (; !q.eof(); q.next()) {
        const Currency previsto = vintePorCento(q.field(5).asCurrency());
        if (baseDoFundeb(q.field(4).asString().trimmed()) && previsto > Currency())
            loa.gravar({q.field(0).asString(), QDate(m.ano, 1, 2), previsto, previsto, QString::number(m.ano),
                        q.field(1).asString(), q.field(2).asString(), m.operador, 3, q.field(3).asInteger()});
    }
    r.linhasPorTabela[loa.tabela()] += loa.linhas();
    r.linhas += loa.linhas();
}

} // namespace tavrin::gerador
