// The budget of a generated year, written at its end: the appropriations of
// the budget law with their final credit columns, the revenue forecasts, and
// the multi-year plan rows (DESPESA per action, RECEITA per revenue code)
// that the law came from.
#include "CadastrosAno.h"
#include "FontesCobertasAno.h"
#include "Insercao.h"

#include "db/Database.h"
#include "db/Query.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace tavrin::gerador {

namespace {

// A plan year from the one before: base + base × index / 100, to the cent.
Currency crescer(Currency base, std::int64_t indiceCentesimos)
{
    return Currency::fromCents(base.cents() + (base.cents() * indiceCentesimos + 5000) / 10000);
}

// The appropriations of the budget law and its revenue forecast net of
// the deductions (kind 1 less the kinds above 1).
const QString kSqlFixado =
    QStringLiteral("select coalesce(sum(VL_LEIATUAL), 0) from TBLOADESPESAS where ANOLOA = :ano");
const QString kSqlPrevistoLiquido = QStringLiteral(
    "select coalesce(sum(iif(TIPO_LANC = 1, VL_LEIATUAL, -VL_LEIATUAL)), 0) from TBLOARECEITA where ANOLOA = :ano");
// The forecasts of the codes nothing is deducted from (a deduction follows
// its base's forecast), largest last.
const QString kSqlPrevisoesSemDeducao = QStringLiteral(R"(
select CODIGO, UND_GESTORA, FONTE, VL_LEIATUAL from TBLOARECEITA f
 where f.ANOLOA = :ano and f.TIPO_LANC = 1 and f.VL_LEIATUAL > 0
   and not exists (select 1 from TBLOARECEITA d where d.ANOLOA = f.ANOLOA and d.CODIGO = f.CODIGO and d.TIPO_LANC <> 1)
 order by VL_LEIATUAL, CODIGO, UND_GESTORA, FONTE)");
const QString kSqlAcrescerPrevisao = QStringLiteral(R"(
update TBLOARECEITA set VL_LEIATUAL = VL_LEIATUAL + :mais, VL_PROPOSTA = coalesce(VL_PROPOSTA, 0) + :mais
 where ANOLOA = :ano and TIPO_LANC = 1 and CODIGO = :codigo and UND_GESTORA = :ug and FONTE = :fonte)");
const QString kSqlAcrescerPlanoReceita = QStringLiteral(R"(
update RECEITA set LEIATUAL = LEIATUAL + :mais where CODIGO = :codigo and TIPO_LANC = 1)");
// The largest appropriation of a fonte, which takes what the revenue
// forecasts beyond the appropriations, as far as the fonte's forecast and
// opening cash leave room.
const QString kSqlMaiorDotacao = QStringLiteral(R"(
select first 1 SEQUENCIA, CONTROLE from TBLOADESPESAS where ANOLOA = :ano and FONTE = :fonte
 order by VL_LEIATUAL desc, SEQUENCIA)");
const QString kSqlAcrescerDotacao = QStringLiteral(R"(
update TBLOADESPESAS set VL_LEIATUAL = VL_LEIATUAL + :mais, VL_PROPOSTA = coalesce(VL_PROPOSTA, 0) + :mais
 where ANOLOA = :ano and SEQUENCIA = :sequencia)");
const QString kSqlAcrescerPlanoDespesa =
    QStringLiteral("update DESPESA set LEIATUAL = LEIATUAL + :mais where CONTROLE = :controle");

} // namespace

void equilibrarOrcamento(db::Database& banco, db::Transaction& t, int ano)
{
    const db::Params doAno{{"ano", QString::number(ano)}};
    const Currency fixado = banco.value(kSqlFixado, doAno, &t).asCurrency();
    const Currency previsto = banco.value(kSqlPrevistoLiquido, doAno, &t).asCurrency();
    const Currency falta = fixado - previsto;
    if (falta > Currency()) {
        // The revenue forecast rises in proportion, each code's to whole
        // reais; the largest takes the cents left.
        std::vector<std::tuple<QString, QString, QString, Currency>> previsoes;
        Currency base;
        db::Query q(banco, &t);
        q.setSql(kSqlPrevisoesSemDeducao);
        q.bind(doAno);
        q.open();
        for (; !q.eof(); q.next()) {
            previsoes.emplace_back(q.field(0).asString(), q.field(1).asString(), q.field(2).asString(),
                                   q.field(3).asCurrency());
            base += q.field(3).asCurrency();
        }
        q.close();
        if (previsoes.empty())
            throw std::logic_error("equilibrarOrcamento: nenhuma previsão de receita a acrescer");
        Currency acrescido;
        for (std::size_t i = 0; i < previsoes.size(); ++i) {
            const auto& [codigo, ug, fonte, valor] = previsoes[i];
            const Currency mais =
                i + 1 == previsoes.size()
                    ? falta - acrescido
                    : Currency::fromUnits(std::int64_t(__int128(falta.cents()) * valor.cents() / base.cents() / 100));
            acrescido += mais;
            banco.execute(
                kSqlAcrescerPrevisao,
                {{"mais", mais}, {"ano", QString::number(ano)}, {"codigo", codigo}, {"ug", ug}, {"fonte", fonte}}, &t);
            banco.execute(kSqlAcrescerPlanoReceita, {{"mais", mais}, {"codigo", codigo}}, &t);
        }
    } else if (falta < Currency()) {
        // The fontes with the most room first: the room of all of them makes
        // at least the excess, since each forecast is a fonte's.
        std::vector<std::pair<Currency, QString>> folgas;
        db::Query q(banco, &t);
        q.setSql(QString::fromLatin1(kSqlCoberturaPorFonte));
        q.bind(doAno);
        for (q.open(); !q.eof(); q.next()) {
            // The forecast, not the collection: the check allows a fonte
            // its excess of collection too.
            const Currency folga = q.field(2).asCurrency() + q.field(3).asCurrency() - q.field(1).asCurrency();
            if (folga > Currency() && !q.field(1).asCurrency().isZero())
                folgas.emplace_back(folga, q.field(0).asString().trimmed());
        }
        q.close();
        std::stable_sort(folgas.begin(), folgas.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        Currency resta = Currency() - falta;
        for (std::size_t i = 0; i < folgas.size() && resta > Currency(); ++i) {
            const Currency mais = i + 1 == folgas.size() ? resta : std::min(resta, folgas[i].first);
            q.setSql(kSqlMaiorDotacao);
            q.bind({{"ano", QString::number(ano)}, {"fonte", folgas[i].second}});
            q.open();
            const int sequencia = q.field(0).asInt();
            const QString controle = q.field(1).asString();
            q.close();
            banco.execute(kSqlAcrescerDotacao,
                          {{"mais", mais}, {"ano", QString::number(ano)}, {"sequencia", sequencia}}, &t);
            banco.execute(kSqlAcrescerPlanoDespesa, {{"mais", mais}, {"controle", controle}}, &t);
            resta -= mais;
        }
        if (resta > Currency())
            throw std::logic_error("equilibrarOrcamento: nenhuma dotação a acrescer");
    }
    if (banco.value(kSqlFixado, doAno, &t).asCurrency() != banco.value(kSqlPrevistoLiquido, doAno, &t).asCurrency())
        throw std::logic_error("equilibrarOrcamento: a lei orçamentária não fechou");
}

void gravarOrcamento(const ModeloAno& m, db::Database& banco, db::Transaction& t,
                     const std::map<std::pair<QString, QString>, Currency>& arrecadado, Sorteio& s, ResumoGeracao& r)
{
    const QDate cadastro(m.ano, 1, 2);
    const QString ano = QString::number(m.ano);
    auto nulo = [](Currency c) { return c.isZero() ? db::Value() : db::Value(c); };
    Insercao loa(banco, t, QStringLiteral("TBLOADESPESAS"),
                 {"CONTROLE", "ORGAO",     "FUNCAO",       "SUBFUNCAO",   "PROGRAMA", "ACAO",
                  "NDESP",    "FONTE",     "VL_PROPOSTA",  "VL_LEIATUAL", "DATALAN",  "VL_ESP",
                  "VL_SUP",   "VL_EXT",    "VL_ANU",       "DATACAD",     "OV",       "FS",
                  "ANOLOA",   "SEQUENCIA", "VL_REMANCRED", "VL_REMANDEB", "OPERADOR", "ESPECIALIDADE"});
    for (const Dotacao& d : m.dotacoes) {
        const Orgao& o = m.orgaos[std::size_t(d.orgao)];
        const bool vinculada = d.fonte != u"001";
        const int especialidade = especialidadeDaFonte(d.fonte);
        loa.gravar({d.controle,
                    o.codigo,
                    d.funcao,
                    d.subfuncao,
                    d.programa,
                    d.acao,
                    d.ndesp,
                    d.fonte,
                    d.lei,
                    d.lei,
                    cadastro,
                    nulo(d.esp),
                    nulo(d.sup),
                    nulo(d.ext),
                    nulo(d.anu),
                    cadastro,
                    vinculada ? "V" : "O",
                    o.grupo == 4 ? "S" : "F",
                    ano,
                    d.sequencia,
                    nulo(d.remCred),
                    nulo(d.remDeb),
                    m.operador,
                    especialidade});
    }
    r.linhasPorTabela[loa.tabela()] += loa.linhas();
    r.linhas += loa.linhas();

    Insercao loaReceita(banco, t, QStringLiteral("TBLOARECEITA"),
                        {"CODIGO", "DATACAD", "VL_PROPOSTA", "VL_LEIATUAL", "ANOLOA", "UND_GESTORA", "FONTE",
                         "OPERADOR", "TIPO_LANC", "VERSAO_REC"});
    std::map<QString, Currency> previstoPorReceita;
    for (const auto& [chave, valor] : arrecadado) {
        const QString& fonte = chave.second;
        const QString ug = m.ugDoGrupo(m.grupoArrecadador(fonte));
        // The forecast misses the collection by up to a tenth either way,
        // rounded to whole hundreds of reais; the bound resources' is what
        // the law appropriates of them, which they collect.
        const Currency previsto =
            fonteVinculada(fonte) ? Currency::fromUnits((valor.cents() + 9999) / 10000 * 100)
                                  : Currency::fromUnits((valor.cents() / 100 * s.inteiro(90, 110) / 100) / 100 * 100);
        loaReceita.gravar(
            {chave.first, cadastro, previsto, previsto, ano, ug, fonte, m.operador, 1, kVersaoReceitaFiscal});
        previstoPorReceita[chave.first] += previsto;
    }
    r.linhasPorTabela[loaReceita.tabela()] += loaReceita.linhas();
    r.linhas += loaReceita.linhas();

    // The multi-year plan: the law of each action and revenue code grown by
    // a yearly index over the plan's four years.
    const QDate lancamento(m.ano - 1, 8, 31);
    std::map<QString, Currency> leiPorControle;
    for (const Dotacao& d : m.dotacoes)
        leiPorControle[d.controle] += d.lei;
    auto anos = [&](Currency lei) {
        std::vector<db::Value> v;
        Currency base = lei;
        for (int k = 0; k < 4; ++k) {
            const std::int64_t indice = s.inteiro(300, 800); // 3 % to 8 %
            base = crescer(base, indice);
            v.push_back(Currency::fromCents(indice));
            v.push_back(base);
        }
        return v;
    };
    Insercao despesa(banco, t, QStringLiteral("DESPESA"),
                     {"RAPIDO",    "CONTROLE",   "ORGAO",     "FUNCAO",     "SUBFUNCAO", "PROGRAMA",
                      "ACAO",      "IND_ANO_01", "VL_ANO_01", "IND_ANO_02", "VL_ANO_02", "IND_ANO_03",
                      "VL_ANO_03", "IND_ANO_04", "VL_ANO_04", "LEIATUAL",   "QT_ANO_01", "QT_ANO_02",
                      "QT_ANO_03", "QT_ANO_04",  "DATALAN",   "DATACAD",    "OPERADOR"});
    int rapido = 0;
    for (const Acao& a : m.acoes) {
        const Currency lei = leiPorControle[a.controle];
        std::vector<db::Value> v{++rapido,   a.controle, m.orgaos[std::size_t(a.orgao)].codigo, a.funcao, a.subfuncao,
                                 a.programa, a.acao};
        for (db::Value& x : anos(lei))
            v.push_back(std::move(x));
        v.push_back(lei);
        for (int k = 0; k < 4; ++k)
            v.push_back(Currency::fromUnits(s.inteiro(1, 100)));
        v.push_back(lancamento);
        v.push_back(lancamento);
        v.push_back(m.operador);
        despesa.gravar(v);
    }
    r.linhasPorTabela[despesa.tabela()] += despesa.linhas();
    r.linhas += despesa.linhas();

    Insercao receita(banco, t, QStringLiteral("RECEITA"),
                     {"CODIGO", "TIPO_LANC", "IND_ANO_01", "VL_ANO_01", "IND_ANO_02", "VL_ANO_02", "IND_ANO_03",
                      "VL_ANO_03", "IND_ANO_04", "VL_ANO_04", "LEIATUAL", "DATALAN", "DATACAD", "OPERADOR",
                      "VERSAO_REC"});
    for (const auto& [codigo, previsto] : previstoPorReceita) {
        std::vector<db::Value> v{codigo, 1};
        for (db::Value& x : anos(previsto))
            v.push_back(std::move(x));
        v.push_back(previsto);
        v.push_back(lancamento);
        v.push_back(lancamento);
        v.push_back(m.operador);
        v.push_back(kVersaoReceitaFiscal);
        receita.gravar(v);
    }
    r.linhasPorTabela[receita.tabela()] += receita.linhas();
    r.linhas += receita.linhas();
}

} // namespace tavrin::gerador
