#include "FontesCobertasAno.h"

#include "CadastrosAno.h"
#include "CodigosReceitaAno.h"
#include "DocumentosCaixaAno.h"
#include "DocumentosDespesaAno.h"
#include "GeradorAno.h"
#include "Insercao.h"
#include "Sorteio.h"

#include "core/Competencia.h"
#include "core/Funcoes.h"
#include "db/Database.h"
#include "db/Query.h"

#include <map>
#include <stdexcept>
#include <vector>

namespace tavrin::gerador {

namespace {

// The revenue a fonte without a forecast of its own collects: the share of
// the taxes bound to health comes from the city's own taxes (the property
// tax, outside the FUNDEB's bases, so that no deduction follows it), and
// both VAAT fontes from the Union's complement to the FUNDEB. Any other
// fonte collects more of the code it forecasts most.
struct ReceitaDaFonte {
    const char *fonte, *codigo;
};
const ReceitaDaFonte kReceitasDasFontes[] = {
    {"211", "1112500100"},
    {"118", "1751500200"},
    {"119", "1751500200"},
};
const QString kReceitaPropria = QStringLiteral("1112500100");

const QString kSqlGrupoQueMaisDota = QStringLiteral(R"(
select first 1 o.GRUPO_CONT, min(o.UND_GESTORA) from TBLOADESPESAS d join TBORGAO o on o.CODIGO = d.ORGAO
 where d.ANOLOA = :ano and d.FONTE = :fonte
 group by o.GRUPO_CONT
 order by sum(d.VL_LEIATUAL) desc, o.GRUPO_CONT)");
const QString kSqlMaiorPrevisao = QStringLiteral(R"(
select f.CODIGO from TBLOARECEITA f where f.ANOLOA = :ano and f.FONTE = :fonte and f.TIPO_LANC = 1
   and not exists (select 1 from TBRECEITA r where r.CODIGO = f.CODIGO and r.VERSAO = :versao
                     and substring(r.CODIGOSTN from 1 for 8) in ('17180121', '17280111', '17180611', '17280131',
                                                                 '17180151', '17280121'))
 order by f.VL_LEIATUAL desc, f.CODIGO)");
const QString kSqlAcrescerPrevisao = QStringLiteral(R"(
update TBLOARECEITA set VL_LEIATUAL = VL_LEIATUAL + :mais, VL_PROPOSTA = coalesce(VL_PROPOSTA, 0) + :mais
 where ANOLOA = :ano and TIPO_LANC = 1 and CODIGO = :codigo and UND_GESTORA = :ug and FONTE = :fonte)");
const QString kSqlAcrescerPlano =
    QStringLiteral("update RECEITA set LEIATUAL = LEIATUAL + :mais where CODIGO = :codigo and TIPO_LANC = 1");
const QString kSqlSemDisponibilidade =
    QStringLiteral("update TBRESTOSAPG set INSC_SEM_DISPONIB = 'S' where NEMP = :nemp and ANO = :ano");

struct Cobertura {
    Currency dotado, previsto, abertura, arrecadado;
};

std::map<QString, Cobertura> coberturas(db::Database& banco, db::Transaction& t, int ano)
{
    std::map<QString, Cobertura> r;
    db::Query q(banco, &t);
    q.setSql(QString::fromLatin1(kSqlCoberturaPorFonte));
    q.bind(QStringLiteral("ano"), QString::number(ano));
    q.open();
    for (; !q.eof(); q.next())
        r[q.field(0).asString().trimmed()] = {q.field(1).asCurrency(), q.field(2).asCurrency(), q.field(3).asCurrency(),
                                              q.field(4).asCurrency()};
    return r;
}

} // namespace

void cobrirFontes(const ModeloAno& m, db::Database& banco, db::Transaction& t, std::uint64_t semente, ResumoGeracao& r,
                  const std::map<QString, Currency>& arrecadar)
{
    Sorteio s(semente ^ 0xF0C7E5C0B4ULL);
    const QString ano = QString::number(m.ano);
    const std::map<QString, Cobertura> fontes = coberturas(banco, t, m.ano);

    std::int64_t codigo =
        banco.value(QStringLiteral("select coalesce(max(CODIGO), 0) from TBCAIXA"), {}, &t).asInteger();
    std::int64_t id = banco.value(QStringLiteral("select coalesce(max(ID), 0) from TBCAIXA"), {}, &t).asInteger();
    Insercao loa(banco, t, QStringLiteral("TBLOARECEITA"),
                 {"CODIGO", "DATACAD", "VL_PROPOSTA", "VL_LEIATUAL", "ANOLOA", "UND_GESTORA", "FONTE", "OPERADOR",
                  "TIPO_LANC", "VERSAO_REC"});
    Insercao caixa(banco, t, QStringLiteral("TBCAIXA"),
                   {"CODIGO",       "CHAVE",         "CODCONTA",     "TPLANCAMENTO", "CODRECEITA",
                    "DATAMOV",      "VALOR",         "RD",           "OE",           "DC",
                    "DOC",          "HISTORICO",     "RETENCAO",     "TPPAGO",       "MMAA",
                    "DATACAD",      "OPERADOR",      "TIPO_LAN_REC", "DETALHE_FT",   "ID",
                    "FT_EXERCICIO", "NOME_EMITENTE", "FORNECEDOR"});
    for (const auto& [fonte, c] : fontes) {
        const auto a = arrecadar.find(fonte);
        const Currency falta =
            std::max(c.dotado - c.previsto - c.abertura, a == arrecadar.end() ? Currency() : a->second);
        if (falta <= Currency())
            continue;
        // The forecast covers what is missing, to whole thousands of reais,
        // under the unit whose appropriations of the fonte are the largest;
        // its receipts land on that unit's bank of the fonte.
        const Currency previsto = Currency::fromUnits((falta.cents() + 99999) / 100000 * 1000);
        db::Query q(banco, &t);
        q.setSql(kSqlGrupoQueMaisDota);
        q.bind({{"ano", ano}, {"fonte", fonte}});
        q.open();
        const int grupo = q.field(0).asInt();
        const QString ug = q.field(1).asString().trimmed();
        q.close();
        QString receita;
        for (const ReceitaDaFonte& x : kReceitasDasFontes)
            if (fonte == QLatin1String(x.fonte))
                receita = QString::fromLatin1(x.codigo);
        // Of the codes the fonte forecasts, the largest one booked on a
        // revenue account of the year's and of no FUNDEB base (whose receipts
        // the month's deduction follows).
        q.setSql(kSqlMaiorPrevisao);
        q.bind({{"ano", ano}, {"fonte", fonte}, {"versao", kVersaoReceitaFiscal}});
        for (q.open(); receita.isEmpty() && !q.eof(); q.next())
            if (m.contaReceita.count(q.field(0).asString().trimmed()))
                receita = q.field(0).asString().trimmed();
        q.close();
        if (receita.isEmpty())
            receita = kReceitaPropria;
        const int contaReceita = m.contaReceita.at(receita);
        QString descr;
        for (const Receita& rc : m.receitas)
            if (rc.codigo == receita)
                descr = rc.descr;

        if (banco.execute(kSqlAcrescerPrevisao,
                          {{"mais", previsto}, {"ano", ano}, {"codigo", receita}, {"ug", ug}, {"fonte", fonte}},
                          &t) == 0)
            loa.gravar(
                {receita, QDate(m.ano, 1, 2), previsto, previsto, ano, ug, fonte, m.operador, 1, kVersaoReceitaFiscal});
        banco.execute(kSqlAcrescerPlano, {{"mais", previsto}, {"codigo", receita}}, &t);

        // Twelve monthly receipts around a twelfth of the forecast each.
        const std::int64_t bancoFonte = bancoDaFonte(m, banco, t, grupo, fonte, r);
        const std::int64_t mensal = previsto.cents() / 12;
        for (int mes = 1; mes <= 12; ++mes) {
            const QDate dia = proximoDiaUtil(QDate(m.ano, mes, int(s.inteiro(5, 25))), true);
            ++codigo;
            caixa.gravar({codigo,
                          contaReceita,
                          bancoFonte,
                          1,
                          receita,
                          dia,
                          s.centavos(mensal * 9 / 10, mensal * 11 / 10),
                          1,
                          1,
                          "+",
                          QStringLiteral("GUIA %1").arg(CompletarZeros(codigo, 6)),
                          QStringLiteral("ARRECADACAO DE %1").arg(descr),
                          "N",
                          fonte,
                          Competencia(mes, m.ano).mmaaaa(),
                          dia,
                          m.operador,
                          1,
                          detalheDaFonte(fonte, m.ano),
                          ++id,
                          1,
                          "GERADOR",
                          contribuinteDaReceita(m, receita, codigo)});
        }
    }
    r.linhasPorTabela[loa.tabela()] += loa.linhas();
    r.linhasPorTabela[caixa.tabela()] += caixa.linhas();
    r.linhas += loa.linhas() + caixa.linhas();

    // Restos inscribed "with cash" beyond what their fonte opens with: the
    // earlier ones keep the cash, the rest were inscribed without it.
    std::map<QString, Currency> disponivel;
    for (const auto& [fonte, c] : fontes)
        disponivel[fonte] = c.abertura;
    std::vector<std::pair<int, QString>> semCaixa;
    {
        db::Query q(banco, &t);
        q.setSql(QString::fromLatin1(kSqlRestosComDisponibilidade));
        q.open();
        for (; !q.eof(); q.next()) {
            Currency& resta = disponivel[q.field(0).asString().trimmed()];
            resta -= q.field(3).asCurrency();
            if (resta < Currency())
                semCaixa.emplace_back(q.field(2).asInt(), q.field(1).asString());
        }
    }
    for (const auto& [nemp, anoResto] : semCaixa)
        banco.execute(kSqlSemDisponibilidade, {{"nemp", nemp}, {"ano", anoResto}}, &t);
}

} // namespace tavrin::gerador
