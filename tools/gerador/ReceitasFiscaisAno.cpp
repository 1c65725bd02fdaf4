#include "ReceitasFiscaisAno.h"

#include "CodigosReceitaAno.h"
#include "GeradorAno.h"
#include "Insercao.h"
#include "Sorteio.h"

#include "core/Competencia.h"
#include "core/Funcoes.h"
#include "db/Query.h"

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
    {"1718061100", "1718061101", "TRANSFERENCIAS DA LC 87/1996"},
    {"1728013100", "1728013101", "TRANSFERENCIAS DA LC 61/1989"},
    {"1990031100", "1990031101", "COMPENSACAO FINANCEIRA ENTRE REGIMES"},
    {"1218031100", "1218031101", "CONTRIBUICAO DO SERVIDOR INATIVO AO RPPS"},
    {"1610011100", "1610011101", "SERVICOS ADMINISTRATIVOS"},
    {"1922011100", "1922011101", "RESTITUICOES"},
    {"2422011100", "2422011101", "TRANSFERENCIAS DE CONVENIOS DA UNIAO"},
    {"7218011100", "7218011101", "CONTRIBUICAO PATRONAL INTRAORCAMENTARIA"},
};

// Receipts of revenue code `receita` in the month, net of their reversals.
Currency arrecadadoNoMes(db::Database& banco, db::Transaction& t, const QString& receita, const Competencia& comp)
{
    return banco
        .value(
            QStringLiteral("select coalesce(sum(iif(TPLANCAMENTO = 1, VALOR, -VALOR)), 0) from TBCAIXA "
                           "where RD = 1 and OE = 1 and TIPO_LAN_REC = 1 and CODRECEITA = :receita and MMAA = :mmaa"),
            {{"receita", receita}, {"mmaa", comp.mmaaaa()}}, &t)
        .asCurrency();
}

} // namespace

Currency vintePorCento(Currency base)
{
    return Currency::fromCents((base.cents() * 20 + 50) / 100);
}

void gravarReceitasFiscais(const ModeloAno& m, db::Database& banco, db::Transaction& t, std::uint64_t semente,
                           ResumoGeracao& r)
{
    Sorteio s(semente ^ 0x5A17F15CA1ULL);
    const QString ano = QString::number(m.ano);
    const QDate cadastro(m.ano, 1, 2);
    auto conta = [&](const QString& tabela, int n) {
        r.linhasPorTabela[tabela] += n;
        r.linhas += n;
    };

    for (const CodigoFiscal& c : kCodigos)
        cadastrarCodigoReceita(banco, t, m.ano, QString::fromLatin1(c.codigo), QString::fromLatin1(c.stn),
                               QString::fromLatin1(c.descr), r);

    // Deductions and amendment transfers of the year, on codes the year
    // collects and on their own revenue and bank accounts.
    std::int64_t codigo =
        banco.value(QStringLiteral("select coalesce(max(CODIGO), 0) from TBCAIXA"), {}, &t).asInteger();
    std::int64_t id = banco.value(QStringLiteral("select coalesce(max(ID), 0) from TBCAIXA"), {}, &t).asInteger();
    Insercao caixa(banco, t, QStringLiteral("TBCAIXA"),
                   {"CODIGO",     "CHAVE",  "CODCONTA",    "TPLANCAMENTO", "CODRECEITA", "DATAMOV",
                    "VALOR",      "RD",     "OE",          "DC",           "DOC",        "HISTORICO",
                    "RETENCAO",   "TPPAGO", "MMAA",        "DATACAD",      "OPERADOR",   "TIPO_LAN_REC",
                    "DETALHE_FT", "ID",     "COMPLEMENTO", "FT_EXERCICIO"});
    struct Movimento {
        const char* receita;
        int tipo;
        const char* detalhe;
        std::int64_t centavos;
    };
    // A FUNDEB deduction (amount 0) is 20 % of its base's receipts of the
    // month, net of their reversals.
    const Movimento movimentos[] = {
        {"1718012100", 3, "0000", 0},       // FUNDEB deduction of the FPM
        {"1728011100", 3, "0000", 0},       // and of the ICMS
        {"1321001100", 4, "0000", 30000},   // deduction of investment yields
        {"1114511100", 5, "0000", 50000},   // another deduction
        {"1713311100", 1, "3110", 1500000}, // individual amendments
        {"1713311100", 1, "3120", 900000},  // bench amendments
    };
    for (int mes = 1; mes <= 12; ++mes) {
        const Competencia comp(mes, m.ano);
        for (const Movimento& mv : movimentos) {
            const QString receita = QString::fromLatin1(mv.receita);
            const Receita* rc = nullptr;
            for (const Receita& x : m.receitas)
                if (x.codigo == receita)
                    rc = &x;
            if (!rc)
                continue;
            const int grupo = rc->fonte == u"214" ? 3 : rc->fonte == u"410" ? 4 : 2;
            const QDate dia(m.ano, mes, int(s.inteiro(5, 25)));
            const bool fundeb = mv.centavos == 0;
            Currency valor = fundeb ? vintePorCento(arrecadadoNoMes(banco, t, receita, comp))
                                    : s.centavos(mv.centavos / 2, mv.centavos);
            if (valor <= Currency())
                continue;
            const bool deducao = mv.tipo > 1;
            // Some deductions are reversed in part a few days later; a FUNDEB
            // one was booked with that much too much, so that what stays is
            // its 20 %.
            const bool estornada = deducao && s.chance(300);
            const Currency estorno = Currency::fromCents(valor.cents() / 4);
            if (fundeb && estornada)
                valor += estorno;
            const std::int64_t original = ++codigo;
            caixa.gravar({original,
                          m.contaReceita.at(receita),
                          m.banco(grupo, rc->fonte),
                          1,
                          receita,
                          dia,
                          valor,
                          1,
                          1,
                          "+", // the receipt form writes deductions with "+" too
                          QStringLiteral("GUIA %1").arg(CompletarZeros(original, 6)),
                          deducao ? QStringLiteral("DEDUCAO DA RECEITA %1").arg(rc->descr).left(100)
                                  : QStringLiteral("ARRECADACAO DE %1").arg(rc->descr).left(100),
                          "N",
                          rc->fonte,
                          comp.mmaaaa(),
                          dia,
                          m.operador,
                          mv.tipo,
                          QString::fromLatin1(mv.detalhe),
                          ++id,
                          db::Value(),
                          1});
            if (estornada) {
                ++codigo;
                caixa.gravar({codigo,
                              m.contaReceita.at(receita),
                              m.banco(grupo, rc->fonte),
                              2,
                              receita,
                              dia.addDays(2),
                              estorno,
                              1,
                              1,
                              "+",
                              QStringLiteral("GUIA %1").arg(CompletarZeros(codigo, 6)),
                              QStringLiteral("ESTORNO DE DEDUCAO DA RECEITA %1").arg(rc->descr).left(100),
                              "N",
                              rc->fonte,
                              comp.mmaaaa(),
                              dia.addDays(2),
                              m.operador,
                              mv.tipo,
                              QString::fromLatin1(mv.detalhe),
                              ++id,
                              CompletarZeros(original, 5) + QStringLiteral("01"),
                              1});
            }
        }
    }
    conta(caixa.tabela(), int(caixa.linhas()));

    // The previous exercise month by month, and two months of the one before
    // it (which no twelve-month window of this year reaches).
    Insercao exercAnt(banco, t, QStringLiteral("TBRECEITAEXERCANT"),
                      {"RECEITA", "VALOR", "MMAA", "UND_GESTORA", "FONTE", "VERSAO_REC", "TIPO_LAN_REC", "DETALHE_FT"});
    // Every code of the chart: the collected ones, then the others.
    QStringList codigos;
    for (const Receita& rc : m.receitas)
        codigos << rc.codigo;
    for (const CodigoFiscal& c : kCodigos)
        codigos << QString::fromLatin1(c.codigo);
    auto exercicioAnterior = [&](const Competencia& comp) {
        for (const QString& receita : codigos) {
            const QString ug = receita.startsWith(u"1215") || receita.startsWith(u"1218") ? QStringLiteral("401001")
                                                                                          : QStringLiteral("201001");
            exercAnt.gravar(
                {receita, s.centavos(100000, 5000000), comp.mmaaaa(), ug, "001", kVersaoReceitaFiscal, 1, "0000"});
            if (receita == u"1718012100" || receita == u"1728011100")
                exercAnt.gravar(
                    {receita, s.centavos(20000, 1000000), comp.mmaaaa(), ug, "001", kVersaoReceitaFiscal, 3, "0000"});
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

    // The FUNDEB deduction forecast of the two transfers that bear it.
    Insercao loa(banco, t, QStringLiteral("TBLOARECEITA"),
                 {"CODIGO", "DATACAD", "VL_PROPOSTA", "VL_LEIATUAL", "ANOLOA", "UND_GESTORA", "FONTE", "OPERADOR",
                  "TIPO_LANC", "VERSAO_REC"});
    for (const char* receita : {"1718012100", "1728011100"}) {
        const Currency v = Currency::fromUnits(s.inteiro(300, 900) * 1000);
        loa.gravar(
            {QString::fromLatin1(receita), cadastro, v, v, ano, "201001", "001", m.operador, 3, kVersaoReceitaFiscal});
    }
    conta(loa.tabela(), int(loa.linhas()));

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

} // namespace tavrin::gerador
