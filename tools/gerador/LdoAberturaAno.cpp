#include "LdoAberturaAno.h"
#include "DocumentosCaixaAno.h"
#include "DocumentosDespesaAno.h"

#include "Insercao.h"
#include "Sorteio.h"

#include "CadastrosAno.h"
#include "CodigosReceitaAno.h"

#include "db/Database.h"
#include "db/Query.h"

#include <QDate>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace tavrin::gerador {

namespace {

// Captions of the LDO forms' rows, by report and position.
const char* const kMetasAnuais[] = {"Receita Total",
                                    "Receitas Primárias (I)",
                                    "Despesa Total",
                                    "Despesas Primárias (II)",
                                    "Resultado Nominal",
                                    "Dívida Pública Consolidada",
                                    "Dívida Consolidada Líquida",
                                    "Rec. Primárias advindas de PPP (IV)",
                                    "Desp. Primárias geradas por PPP (V)"};
const char* const kAvaliacao[] = {"Receita Total",
                                  "Receitas Não-Financeiras (I)",
                                  "Despesa Total",
                                  "Despesas Não-Financeiras (II)",
                                  "Resultado Nominal",
                                  "Dívida Pública Consolidada",
                                  "Dívida Consolidada Líquida"};
const char* const kPatrimonio[] = {"Patrimônio/Capital", "Reservas",        "Resultado Acumulado",
                                   "Patrimônio (RPPS)",  "Reservas (RPPS)", "Lucros ou Prejuízos Acumulados (RPPS)"};
const char* const kAlienacao[] = {"(RECEITA) Alienação de Bens Móveis",
                                  "(RECEITA) Alienação de Bens Imóveis",
                                  "(RECEITA) Alienação de Bens Intangíveis",
                                  "(RECEITA) Rendimentos de Aplic. Financeiras",
                                  "(DESPESAS) Investimentos",
                                  "(DESPESAS CAPITAL) Inversões Financeiras",
                                  "(DESPESAS CAPITAL) Amortização da Dívida",
                                  "(DESPESAS CORRENTES) RGPS",
                                  "(DESPESAS CORRENTES) RPPS"};
const char* const kMargem[] = {"Aumento Permanente de Receitas", "(-) Transferências Constitucionais",
                               "(-) Transferência do FUNDEB", "Redução Permanente de Despesa", "Impacto de Novas DOCC"};
struct Risco {
    const char* providencia;
    bool comValor;
};
const Risco kRiscos[] = {
    {"ABERTURA DE CREDITOS ADICIONAIS A PARTIR DA RESERVA DE CONTINGENCIA", true},
    {"NEGOCIACAO E PARCELAMENTO DOS DEBITOS RECONHECIDOS", true},
    {"", false},
    {"", false},
    {"LIMITACAO DE EMPENHO DAS DESPESAS DISCRICIONARIAS", true},
    {"", false},
    {"LIMITACAO DE EMPENHO E MOVIMENTACAO FINANCEIRA", true},
    {"", false},
    {"REVISAO DA PROGRAMACAO DA DESPESA COM PESSOAL", true},
    {"", false},
};
struct Renuncia {
    const char* tributo;
    const char* modalidade;
    const char* spb;
    const char* compensacao;
};
const Renuncia kRenuncias[] = {
    {"IPTU", "ISENCAO", "APOSENTADOS E PENSIONISTAS DE BAIXA RENDA", "AUMENTO DA FISCALIZACAO DO ITBI"},
    {"ISS", "REDUCAO DE ALIQUOTA", "MICROEMPREENDEDORES DO CENTRO HISTORICO", "ATUALIZACAO DA PLANTA GENERICA"},
    {"TAXAS", "REMISSAO", "ENTIDADES SEM FINS LUCRATIVOS", "COBRANCA DA DIVIDA ATIVA"},
};

// Growth of the goals from one year to the next, and the deflator of the
// constant values, in percent.
constexpr std::int64_t kCrescimento = 5;
constexpr std::int64_t kInflacao = 4;

Currency cresce(Currency v, int anos)
{
    for (int i = 0; i < anos; ++i)
        v = Currency::fromCents(v.cents() * (100 + kCrescimento) / 100);
    for (int i = 0; i > anos; --i)
        v = Currency::fromCents(v.cents() * 100 / (100 + kCrescimento));
    return v;
}
Currency constante(Currency v)
{
    return Currency::fromCents(v.cents() * 100 / (100 + kInflacao));
}
Currency porCento(Currency v, std::int64_t p)
{
    return Currency::fromCents(v.cents() * p / 100);
}

struct Linha {
    int relatorio, grupo, sequencia;
    QString descricao;
    Currency v[6];
    db::Value tributo, modalidade, spb, compensacao;
};

} // namespace

void gravarLdo(const ModeloAno& m, db::Database& banco, db::Transaction& t, std::uint64_t semente, ResumoGeracao& r)
{
    Sorteio s(semente * 2654435761u + 99);
    const db::Params ano{{"ano", QString::number(m.ano)}};
    const Currency receita = banco.value(kSqlReceitaPrevista, ano, &t).asCurrency();
    const Currency despesa = banco.value(kSqlDespesaFixada, ano, &t).asCurrency();
    Currency divida;
    for (const Divida& d : m.dividas)
        divida += d.principal;
    auto perto = [&](Currency v) { return Currency::fromCents(v.cents() * s.inteiro(90, 110) / 100); };

    std::vector<Linha> linhas;
    auto linha = [&](int relatorio, int grupo, int sequencia, const QString& descricao) -> Linha& {
        linhas.push_back(Linha{relatorio, grupo, sequencia, descricao, {}, {}, {}, {}, {}});
        return linhas.back();
    };

    // 1: fiscal risks and the measures against them.
    for (std::size_t i = 0; i < std::size(kRiscos); ++i) {
        Linha& l = linha(1, 1, int(i) + 1, QString::fromLatin1(kRiscos[i].providencia));
        if (kRiscos[i].comValor) {
            l.v[0] = perto(porCento(receita, 1));
            l.v[1] = l.v[0];
        }
    }
    // 2: the annual goals of the reference year and the two after, current
    // and constant; the totals are the budget's.
    const Currency referencia[9] = {receita,
                                    porCento(receita, 97),
                                    despesa,
                                    porCento(despesa, 96),
                                    receita - despesa,
                                    divida,
                                    porCento(divida, 70),
                                    Currency(),
                                    Currency()};
    for (int i = 0; i < 9; ++i) {
        Linha& l = linha(2, 1, i + 1, QString::fromUtf8(kMetasAnuais[i]));
        for (int k = 0; k < 3; ++k) {
            l.v[2 * k] = cresce(referencia[i], k);
            l.v[2 * k + 1] = constante(l.v[2 * k]);
        }
    }
    // 3: the previous exercise's goals against what it achieved.
    for (int i = 0; i < 7; ++i) {
        Linha& l = linha(3, 1, i + 1, QString::fromUtf8(kAvaliacao[i]));
        l.v[0] = cresce(referencia[i], -1);
        l.v[1] = perto(l.v[0]);
    }
    // 4: six years side by side, current (grupo 1) and constant (grupo 2);
    // the fourth is the reference year.
    for (int grupo = 1; grupo <= 2; ++grupo)
        for (int i = 0; i < 7; ++i) {
            Linha& l = linha(4, grupo, i + 1, QString::fromUtf8(kMetasAnuais[i]));
            for (int k = 0; k < 6; ++k) {
                const Currency v = k == 3  ? referencia[i]
                                   : k < 3 ? perto(cresce(referencia[i], k - 3))
                                           : cresce(referencia[i], k - 3);
                l.v[k] = grupo == 1 ? v : constante(v);
            }
        }
    // 5: net equity of the three years before the last, the entity's and the
    // pension regime's.
    for (int i = 0; i < 6; ++i) {
        Linha& l = linha(5, 1, i + 1, QString::fromUtf8(kPatrimonio[i]));
        const Currency base = porCento(receita, i < 3 ? 40 - 10 * i : 15 - 4 * (i - 3));
        for (int k = 0; k < 3; ++k)
            l.v[k] = perto(cresce(base, -2 - k));
    }
    // 6: asset sales (grupo 1) and what they paid for (grupo 2).
    for (int i = 0; i < 9; ++i) {
        Linha& l = linha(6, i < 4 ? 1 : 2, i + 1, QString::fromUtf8(kAlienacao[i]));
        for (int k = 0; k < 3; ++k)
            l.v[k] = i == 2 || i == 7 ? Currency() : perto(porCento(receita, 1) / (i + 1));
    }
    // 7: pension regime revenue (grupo 1, 1-20), expense (grupo 2, 21-28)
    // and contributions (grupo 3, 29-34).
    for (int seq = 1; seq <= 34; ++seq) {
        const int grupo = seq <= 20 ? 1 : seq <= 28 ? 2 : 3;
        Linha& l = linha(7, grupo, seq, QString());
        const bool zerada = seq % 5 == 4;
        for (int k = 0; k < 3; ++k)
            l.v[k] = zerada ? Currency() : perto(porCento(receita, grupo == 3 ? 1 : 2) / (1 + seq % 4));
    }
    // 8: revenue waivers and their compensation.
    for (std::size_t i = 0; i < std::size(kRenuncias); ++i) {
        Linha& l = linha(8, 1, int(i) + 1, QStringLiteral("RENUNCIA PREVISTA NA LEGISLACAO TRIBUTARIA MUNICIPAL"));
        l.tributo = QString::fromLatin1(kRenuncias[i].tributo);
        l.modalidade = QString::fromLatin1(kRenuncias[i].modalidade);
        l.spb = QString::fromLatin1(kRenuncias[i].spb);
        l.compensacao = QString::fromLatin1(kRenuncias[i].compensacao);
        for (int k = 0; k < 3; ++k)
            l.v[k] = cresce(perto(porCento(receita, 1) / 2), k);
    }
    // 9: the expansion margin of continuing mandatory expenses; the new ones
    // stay within the gross margin.
    {
        const Currency aumento = perto(porCento(receita, 3));
        const Currency constitucionais = porCento(aumento, 25);
        const Currency fundeb = porCento(aumento, 20);
        const Currency reducao = perto(porCento(despesa, 1));
        const Currency margem = aumento - constitucionais - fundeb + reducao;
        const Currency valores[5] = {aumento, constitucionais, fundeb, reducao, porCento(margem, s.inteiro(40, 90))};
        for (int i = 0; i < 5; ++i)
            linha(9, 1, i + 1, QString::fromUtf8(kMargem[i])).v[0] = valores[i];
    }

    // Report 6 comes with two rows in a new year: they are filled, the others
    // added, as the LDO form keeps one row per position.
    const QString kSqlAtualizar = QStringLiteral(
        "update TBLDO set DESCRICAO = :descricao, VALOR01 = :v1, VALOR02 = :v2, VALOR03 = :v3 where RELATORIO = "
        ":relatorio and GRUPO = :grupo and SEQUENCIA = :sequencia");
    Insercao ldo(banco, t, QStringLiteral("TBLDO"),
                 {"RELATORIO", "GRUPO", "SEQUENCIA", "DESCRICAO", "VALOR01", "VALOR02", "VALOR03", "VALOR04", "VALOR05",
                  "VALOR06", "TRIBUTO", "MODALIDADE", "SPB", "COMPENSACAO"});
    // Goals keep six amounts; the other reports three.
    auto valor = [](const Linha& l, int k) {
        return l.relatorio == 2 || l.relatorio == 4 || k < 3 ? db::Value(l.v[k]) : db::Value();
    };
    for (const Linha& l : linhas) {
        const db::Value descricao = l.descricao.isEmpty() ? db::Value() : db::Value(l.descricao.left(255));
        if (l.relatorio == 6 && banco.execute(kSqlAtualizar,
                                              {{"descricao", descricao},
                                               {"v1", l.v[0]},
                                               {"v2", l.v[1]},
                                               {"v3", l.v[2]},
                                               {"relatorio", l.relatorio},
                                               {"grupo", l.grupo},
                                               {"sequencia", l.sequencia}},
                                              &t) > 0)
            continue;
        ldo.gravar({l.relatorio, l.grupo, l.sequencia, descricao, valor(l, 0), valor(l, 1), valor(l, 2), valor(l, 3),
                    valor(l, 4), valor(l, 5), l.tributo, l.modalidade, l.spb, l.compensacao});
    }
    // 99: the indices of the LDO: the state's GDP and the growth rates the
    // opening of the next exercise applies to the goals.
    Insercao indice(banco, t, QStringLiteral("TBLDO"),
                    {"RELATORIO", "GRUPO", "SEQUENCIA", "DESCRICAO", "VALOR01", "PERCENTUAL01", "PERCENTUAL02",
                     "PERCENTUAL03", "PERCENTUAL04"});
    indice.gravar({99, 1, 1, QStringLiteral("Valor do PIB Estadual R$"), receita * 1500, Currency::fromUnits(kInflacao),
                   Currency::fromUnits(kInflacao), Currency::fromUnits(kCrescimento),
                   Currency::fromUnits(kCrescimento)});
    r.linhasPorTabela[ldo.tabela()] += ldo.linhas() + indice.linhas();
    r.linhas += ldo.linhas() + indice.linhas();
}

void gravarMovimentoAnterior(const ModeloAno& m, db::Database& banco, db::Transaction& t, std::uint64_t semente,
                             ResumoGeracao& r)
{
    Sorteio s(semente * 40503u + 7);
    const QString anterior = QString::number(m.ano - 1);
    Insercao mov(
        banco, t, QStringLiteral("TBMOVEXERCANT"),
        {"CODIGO", "PCONTAS", "MMAA", "TIPO", "VL_DEBITO", "VL_CREDITO", "VALOR", "REFERENCIA", "ANO", "UND_GESTORA"});
    int codigo = 0;
    // Bank accounts: the opening each had in the previous exercise, under the
    // managing unit of its work group.
    for (const auto& [par, conta] : m.contaBanco)
        mov.gravar({++codigo, conta, QStringLiteral("00") + anterior, 1, db::Value(), db::Value(),
                    s.centavos(1000000, 40000000), QStringLiteral("SD INI E.A"), anterior, m.ugDoGrupo(par.first)});
    // Extra-budget accounts: what the year withheld (and took in deposit) on
    // each bank and fonte, net of reversals. The previous exercise withheld
    // about as much a month, paid each month's over in the next one and
    // left December's to pay: that balance opens this year on the bank that
    // keeps its money (its opening grows by it) and is paid over in January.
    struct Extra {
        int conta, bancoConta, grupo;
        QString fonte;
        Currency doAno;
    };
    std::vector<Extra> extras;
    {
        db::Query q(banco, &t);
        q.setSql(QStringLiteral(R"(
select c.CHAVE, c.CODCONTA, b.GRUPO_CONTA, c.TPPAGO, sum(iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR))
  from TBCAIXA c join TBPCONTAS b on b.CODIGO = c.CODCONTA
 where c.RD = 1 and c.OE = 2 and c.CHAVE in (:depositos, :iss, :irrf, :inss, :rpps)
 group by 1, 2, 3, 4
having sum(iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR)) > 0
 order by 1, 2, 4)"));
        q.bind({{"depositos", m.contaDepositos},
                {"iss", m.contaISS},
                {"irrf", m.contaIRRF},
                {"inss", m.contaINSS},
                {"rpps", m.contaRPPS}});
        for (q.open(); !q.eof(); q.next())
            extras.push_back({q.field(0).asInt(), q.field(1).asInt(), q.field(2).asInt(),
                              q.field(3).asString().trimmed(), q.field(4).asCurrency()});
    }
    // December's balance of each bank and fonte, about a month of what it
    // withholds; per account and managing unit, the previous exercise's
    // months, December being those balances.
    struct Abertura {
        Extra extra;
        Currency saldo;
    };
    std::vector<Abertura> saldos;
    std::map<std::pair<int, QString>, std::int64_t> doAno, dezembro;
    for (const Extra& x : extras) {
        const Currency saldo = Currency::fromCents(x.doAno.cents() / 12 * s.inteiro(85, 115) / 100);
        saldos.push_back({x, saldo});
        const std::pair<int, QString> chave{x.conta, m.ugDoGrupo(x.grupo)};
        doAno[chave] += x.doAno.cents();
        dezembro[chave] += saldo.cents();
    }
    for (const auto& [chave, total] : doAno) {
        const std::int64_t mensal = total / 12;
        // The December of the year before, paid over in that one's January.
        std::int64_t aRecolher = mensal * s.inteiro(85, 115) / 100;
        mov.gravar({++codigo, chave.first, QStringLiteral("00") + anterior, 2, Currency(),
                    Currency::fromCents(aRecolher), db::Value(), db::Value(), db::Value(), chave.second});
        for (int mes = 1; mes <= 12; ++mes) {
            const std::int64_t doMes = mes == 12 ? dezembro[chave] : mensal * s.inteiro(85, 115) / 100;
            mov.gravar({++codigo, chave.first, QStringLiteral("%1%2").arg(mes, 2, 10, QLatin1Char('0')).arg(anterior),
                        2, Currency::fromCents(aRecolher), Currency::fromCents(doMes), db::Value(), db::Value(),
                        db::Value(), chave.second});
            aRecolher = doMes;
        }
    }
    r.linhasPorTabela[mov.tabela()] += mov.linhas();
    r.linhas += mov.linhas();

    std::int64_t codigoCaixa =
        banco.value(QStringLiteral("select coalesce(max(CODIGO), 0) from TBCAIXA"), {}, &t).asInteger();
    std::int64_t id = banco.value(QStringLiteral("select coalesce(max(ID), 0) from TBCAIXA"), {}, &t).asInteger();
    Insercao aberturas(banco, t, QStringLiteral("TBCAIXA"), {"CODIGO",
                                                             "CHAVE",
                                                             "CODCONTA",
                                                             "TPLANCAMENTO",
                                                             "DATAMOV",
                                                             "VALOR",
                                                             "FORNECEDOR",
                                                             "RD",
                                                             "OE",
                                                             "DC",
                                                             "HISTORICO",
                                                             "RETENCAO",
                                                             "TPPAGO",
                                                             "MMAA",
                                                             "DATACAD",
                                                             "OPERADOR",
                                                             "DETALHE_FT",
                                                             "ID",
                                                             "FT_EXERCICIO",
                                                             "ATRIBUTO_SF_DEB",
                                                             "ATRIBUTO_SF_CRED",
                                                             "NOME_EMITENTE"});
    Insercao recolhimentos(banco, t, QStringLiteral("TBCAIXA"),
                           {"CODIGO",
                            "CHAVE",
                            "CODCONTA",
                            "TPLANCAMENTO",
                            "DATAMOV",
                            "VALOR",
                            "RD",
                            "OE",
                            "DC",
                            "DOC",
                            "HISTORICO",
                            "RETENCAO",
                            "TPPAGO",
                            "MMAA",
                            "DATACAD",
                            "OPERADOR",
                            "DETALHE_FT",
                            "ID",
                            "FT_EXERCICIO",
                            "COMPETENCIA_REF",
                            "NOME_EMITENTE",
                            "FORNECEDOR",
                            "ANO_REF_EXTRA",
                            "CHEQUE"});
    const QDate abertura(m.ano, 1, 1);
    const QDate janeiro = proximoDiaUtil(QDate(m.ano, 1, 15), true);
    for (const Abertura& a : saldos) {
        if (a.saldo <= Currency())
            continue;
        // One opening row of the year, on `conta` against `contra`.
        const auto abrir = [&](int conta, int contra, const QString& historico, const char* atributoDeb,
                               const char* atributoCred) {
            aberturas.gravar({++codigoCaixa,
                              conta,
                              contra,
                              a.extra.grupo,
                              abertura,
                              a.saldo,
                              m.cnpjEntidade,
                              0,
                              0,
                              "-",
                              historico,
                              "N",
                              a.extra.fonte,
                              QStringLiteral("01%1").arg(m.ano),
                              abertura,
                              m.operador,
                              detalheDaFonte(a.extra.fonte, m.ano),
                              ++id,
                              2,
                              atributoDeb,
                              atributoCred,
                              QStringLiteral("GERADOR")});
        };
        // The money withheld stays in the bank until it is paid over: its
        // opening grows by it, or it opens with it.
        if (acrescerAberturaDoBanco(m, banco, t, a.extra.bancoConta, a.extra.fonte, a.saldo) == 0)
            abrir(m.contaResultadoAnterior, a.extra.bancoConta,
                  QStringLiteral("Saldo de abertura de balanço %1").arg(m.ano), "F", "P");
        abrir(a.extra.conta, m.contaResultadoAnterior,
              QStringLiteral("Saldo de abertura de balanço %1 - consignações e depósitos").arg(m.ano), "P", "F");
        ++codigoCaixa;
        recolhimentos.gravar({codigoCaixa, a.extra.conta, a.extra.bancoConta, 1, janeiro, a.saldo, 2, 2, "-",
                              QStringLiteral("GPS %1").arg(codigoCaixa, 6, 10, QLatin1Char('0')),
                              QStringLiteral("RECOLHIMENTO DAS CONSIGNACOES DE DEZEMBRO DE %1 - SALDO DO EXERCICIO "
                                             "ANTERIOR")
                                  .arg(m.ano - 1),
                              "N", a.extra.fonte, QStringLiteral("01%1").arg(m.ano), janeiro, m.operador,
                              detalheDaFonte(a.extra.fonte, m.ano), ++id, 2, QStringLiteral("12%1").arg(m.ano - 1),
                              QStringLiteral("GERADOR"),
                              // Paid over to whom the account withholds for,
                              // retained in the December before.
                              credorDoRecolhimento(m, a.extra.conta), QString::number(m.ano - 1),
                              chequeDoMovimento(codigoCaixa)});
    }
    r.linhasPorTabela[aberturas.tabela()] += aberturas.linhas() + recolhimentos.linhas();
    r.linhas += aberturas.linhas() + recolhimentos.linhas();
    // The fonte of each opening on its debited account, as the opening form
    // offers it (and the opening's import registers it).
    std::set<QString> fontes{QStringLiteral("001")};
    for (const Abertura& a : saldos)
        if (a.saldo > Currency())
            fontes.insert(a.extra.fonte);
    for (const QString& fonte : fontes)
        r.linhasPorTabela[QStringLiteral("TBTPPAGO")] += banco.execute(
            QStringLiteral("insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) select cast(:conta as integer), cast(:fonte "
                           "as varchar(3)), 'S' from RDB$DATABASE where not exists (select 1 from TBTPPAGO where "
                           "PCONTAS = :conta and TPPAGO = :fonte)"),
            {{"conta", m.contaResultadoAnterior}, {"fonte", fonte}}, &t);
}

} // namespace tavrin::gerador
