/*
 * Completes a generated year with the rows its fiscal statements need, inside the caller's
 * transaction. gravarDespesasFiscais first fills in missing levels of the revenue and expense code
 * lists, then moves part of the decrees' funding from annulments to last year's surplus, and last
 * creates intra-budget appropriations with their commitments and liquidations. It works from
 * appropriations, decrees, commitments and liquidations already in the database, so those must be
 * written beforehand. registrarSuperavitAnterior is a separate step that stores the total surplus,
 * from the same query by fonte that the decrees draw on.
 */
#include "DespesasFiscaisAno.h"
#include "CadastrosAno.h"
#include "DocumentosDespesaAno.h"

#include "GeradorAno.h"
#include "Insercao.h"

#include "core/Currency.h"
#include "db/Query.h"

#include <QDate>
#include <algorithm>
#include <map>
#include <vector>
#include <set>

namespace tavrin::gerador {

namespace {

// Names of the levels of the national revenue list the year's codes reach.
const std::pair<const char*, const char*> kNiveisReceita[] = {
    {"1", "Receitas Correntes"},
    {"11", "Impostos, Taxas e Contribuições de Melhoria"},
    {"111", "Impostos"},
    {"112", "Taxas"},
    {"12", "Contribuições"},
    {"121", "Contribuições Sociais"},
    {"13", "Receita Patrimonial"},
    {"132", "Valores Mobiliários"},
    {"16", "Receita de Serviços"},
    {"161", "Serviços Administrativos e Comerciais Gerais"},
    {"17", "Transferências Correntes"},
    {"171", "Transferências da União e de suas Entidades"},
    {"172", "Transferências dos Estados e do Distrito Federal e de suas Entidades"},
    {"175", "Transferências de Outras Instituições Públicas"},
    {"19", "Outras Receitas Correntes"},
    {"192", "Indenizações, Restituições e Ressarcimentos"},
    {"199", "Demais Receitas Correntes"},
    {"2", "Receitas de Capital"},
    {"24", "Transferências de Capital"},
    {"242", "Transferências dos Estados e do Distrito Federal e de suas Entidades"},
};

// Heading rows for TBNDESP, inserted only where the code is absent. The last one is the nature
// that the twin appropriations are written under.
const std::pair<const char*, const char*> kNaturezasRREO[] = {
    {"3000000000", "DESPESAS CORRENTES"},
    {"3100000000", "PESSOAL E ENCARGOS SOCIAIS"},
    {"3200000000", "JUROS E ENCARGOS DA DIVIDA"},
    {"3300000000", "OUTRAS DESPESAS CORRENTES"},
    {"4000000000", "DESPESAS DE CAPITAL"},
    {"4400000000", "INVESTIMENTOS"},
    {"4500000000", "INVERSOES FINANCEIRAS"},
    {"4600000000", "AMORTIZACAO DA DIVIDA"},
    {"9000000000", "RESERVA DE CONTINGENCIA"},
    {"9900000000", "RESERVA DO RPPS"},
    {"3191130000", "OBRIGACOES PATRONAIS - INTRA-ORCAMENTARIAS"},
};

// The first nature selects the appropriations to copy and the second is given to the copies; they
// differ only in the fourth digit.
const QString kPatronal = QStringLiteral("3190130000");
const QString kPatronalIntra = QStringLiteral("3191130000");

// RDB$DATABASE holds exactly one row, so the select yields one row to insert, or none when the
// code is already there. The casts give the parameters a type, which Firebird cannot infer in a
// select list.
const QString kSqlNivelReceita =
    QStringLiteral("insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) select cast(:c as varchar(10)), "
                   "cast(:d as varchar(120)), 'N', cast(:ano as varchar(4)) from RDB$DATABASE where not exists "
                   "(select 1 from TBRECEITA_STNTCE where CODIGO = :c)");
const QString kSqlNatureza = QStringLiteral(
    "insert into TBNDESP (CODIGO, DESCR, ACEITA) select cast(:c as char(10)), cast(:d as varchar(50)), 'N' "
    "from RDB$DATABASE where not exists (select 1 from TBNDESP where CODIGO = :c)");
// Copies one appropriation under another nature, with proposed and current value both set to
// :valor. SEQUENCIA continues from the highest in the table, and the where clause must name the
// source row by its full key, or several copies would be made with the same sequence.
const QString kSqlDotacaoIntra = QStringLiteral(R"(
insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, VL_PROPOSTA,
                           VL_LEIATUAL, DATALAN, DATACAD, OV, FS, ANOLOA, SEQUENCIA, OPERADOR, ESPECIALIDADE)
select CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, cast(:intra as char(10)), FONTE,
       cast(:valor as numeric(15,2)), cast(:valor as numeric(15,2)), DATALAN, DATACAD, OV, FS,
       ANOLOA, (select max(SEQUENCIA) + 1 from TBLOADESPESAS), OPERADOR, ESPECIALIDADE
  from TBLOADESPESAS
 where ANOLOA = :ano and ORGAO = :orgao and FUNCAO = :funcao and SUBFUNCAO = :subfuncao and PROGRAMA = :programa
   and ACAO = :acao and NDESP = :ndesp and FONTE = :fonte)");
// A commitment made from another of the same órgão: its creditor and kinds,
// with no procurement, work, asset or agreement.
// The supplementary credits and annulments of every decree, in the order
// they were written.
const QString kSqlDecretosSuplementares = QStringLiteral(R"(
select NUMERO, ANO, VALOR, VALOR_EA, VALOR_AD, TIPO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE
  from TBDECRETO where TIPO in ('S', 'A') and VALOR_SF = 0 and VALOR_OC = 0
 order by NUMERO, ANO, TIPO desc, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE)");
// Picks out one appropriation's line within one decree. The TIPO condition is appended by each
// user, because a credit and an annulment are told apart by it. This string must stay above those
// users, since constants of a file are initialised in order.
const QString kLinhaDecreto = QStringLiteral(
    " where NUMERO = :numero and ANO = :anodec and ORGAO = :orgao and FUNCAO = :funcao and SUBFUNCAO = :subfuncao "
    "and PROGRAMA = :programa and ACAO = :acao and NDESP = :ndesp and FONTE = :fonte");
// VALOR stays as it is and only its sources move: a credit of 1,000.00 with :sf of 300.00 ends
// with 300.00 from surplus and 700.00 from annulment.
const QString kSqlSuperavitDaAnulacao = QStringLiteral("update TBDECRETO set VALOR_SF = :sf, VALOR_AD = VALOR - :sf") +
                                        kLinhaDecreto + QStringLiteral(" and TIPO = 'S'");
// Here the line itself shrinks, VALOR and VALOR_AD together: with :sf of 300.00 an annulment of
// 1,000.00 becomes 700.00, matching the VALOR_AD left on the credit.
const QString kSqlAnulacaoMenor =
    QStringLiteral("update TBDECRETO set VALOR = VALOR - :sf, VALOR_AD = VALOR_AD - :sf") + kLinhaDecreto +
    QStringLiteral(" and TIPO = 'A'");
// Gives the donor appropriation back the same share. It is keyed by year and appropriation alone,
// as the annulled column is not split by decree.
const QString kSqlDotacaoMenosAnulada = QStringLiteral(R"(
update TBLOADESPESAS set VL_ANU = VL_ANU - :sf
 where ANOLOA = :ano and ORGAO = :orgao and FUNCAO = :funcao and SUBFUNCAO = :subfuncao and PROGRAMA = :programa
   and ACAO = :acao and NDESP = :ndesp and FONTE = :fonte)");
// Takes ORGAO, TPSERVICO, TPEMPENHO, TPMETA, ANOLOA and OPERADOR from the lowest-numbered
// commitment of the órgão; the rest, creditor included, comes from parameters or literals. An
// órgão without any commitment yields no row.
const QString kSqlEmpenhoFiscal = QStringLiteral(R"(
insert into TBEMPENHO (NEMP, DATA, FORNECEDOR, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO,
                       TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, VL_SDFICHA, OBRA, BENS, HISTORICO, MMAA,
                       DATACAD, ANOLOA, OPERADOR, DETALHE_FT, SUBELEMENTO_STN, MMAAFOLHA)
select cast(:nemp as integer), cast(:data as date), cast(:fornecedor as varchar(14)), ORGAO, cast(:funcao as char(2)),
       cast(:subfuncao as char(3)), cast(:programa as char(4)), cast(:acao as char(4)), cast(:ndesp as char(10)),
       cast(:fonte as char(3)), cast(:subelemento as char(3)), 2, TPSERVICO, TPEMPENHO, TPMETA, cast(:valor as numeric(15,2)),
       cast(:saldo as numeric(15,2)), 'N', 'N', cast(:historico as varchar(255)), cast(:mmaa as varchar(6)),
       cast(:data as date), ANOLOA, OPERADOR, cast(:detalhe as varchar(4)), cast(:stn as varchar(2)),
       cast(:mmaa as varchar(6))
  from TBEMPENHO
 where NEMP = (select min(NEMP) from TBEMPENHO where ORGAO = :orgao))");

} // namespace

// The order of the steps matters: the code lists come first, and each twin appropriation must
// exist before its balance is read and its commitment is written.
void gravarDespesasFiscais(const ModeloAno& m, db::Database& banco, db::Transaction& t, ResumoGeracao& r)
{
    const QString ano = QString::number(m.ano);
    auto conta = [&](const QString& tabela, int n) {
        r.linhasPorTabela[tabela] += n;
        r.linhas += n;
    };

    // The category, origin and species of every national code of the year.
    std::set<QString> niveis;
    db::Query q(banco, &t);
    // The comparison is between strings, so codes beginning with 7 or a higher digit are left out.
    q.setSql(QStringLiteral("select distinct CODIGOSTN from TBRECEITA where VERSAO = :v and CODIGOSTN < '7'"));
    q.bind(QStringLiteral("v"), kVersaoReceitaFiscal);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString stn = q.field(0).asString().trimmed();
        // Each code contributes its prefixes of one to three digits: 17180000 gives 1, 17 and 171.
        // The set keeps a prefix shared by many codes from being processed twice.
        for (int n = 1; n <= 3 && n <= stn.size(); ++n)
            niveis.insert(stn.left(n));
    }
    for (const QString& nivel : niveis) {
        // A level missing from kNiveisReceita still gets a row, under this generic name. The code
        // is padded to eight digits for the insert, so 17 becomes 17000000.
        QString descr = QStringLiteral("Receitas %1").arg(nivel);
        for (const auto& [codigo, nome] : kNiveisReceita)
            if (nivel == QLatin1String(codigo))
                descr = QString::fromUtf8(nome);
        conta(QStringLiteral("TBRECEITA_STNTCE"),
              banco.execute(kSqlNivelReceita, {{"c", nivel.leftJustified(8, u'0')}, {"d", descr}, {"ano", ano}}, &t));
    }
    for (const auto& [codigo, descr] : kNaturezasRREO)
        conta(QStringLiteral("TBNDESP"),
              banco.execute(kSqlNatureza, {{"c", QString::fromLatin1(codigo)}, {"d", QString::fromLatin1(descr)}}, &t));

    // Half of each supplementary credit comes from last year's surplus of its
    // fonte, as far as that surplus goes, the rest from what funded it
    // before, so that its sources still add up to the credit as the decree
    // form demands. A credit funded by annulling another appropriation annuls
    // only that rest: its annulment line and the donor's annulled column go
    // down by the surplus share.
    std::map<QString, Currency> superavit;
    {
        db::Query q(banco, &t);
        q.setSql(QString::fromLatin1(kSqlSuperavitPorFonte));
        for (q.open(); !q.eof(); q.next())
            superavit[q.field(0).asString().trimmed()] = q.field(1).asCurrency();
        // Less what the year's decrees took of it already.
        q.setSql(QStringLiteral("select FONTE, sum(VALOR_SF) from TBDECRETO where TIPO in ('S', 'E') group by FONTE"));
        // A fonte found only in the decrees starts from zero and ends negative; the loop over the
        // credits then leaves its credits alone.
        for (q.open(); !q.eof(); q.next())
            superavit[q.field(0).asString().trimmed()] -= q.field(1).asCurrency();
    }
    db::Query d(banco, &t);
    d.setSql(kSqlDecretosSuplementares);
    d.open();
    // `chave` holds the seven parts of the appropriation in the order of the select, with the
    // fonte at index 6.
    struct Linha {
        QString numero, ano;
        Currency valor, ea, ad;
        QStringList chave;
    };
    std::vector<Linha> suplementos;
    std::map<std::pair<QString, QString>, std::vector<Linha>> anulacoes;
    // All lines are read into memory before any update, because the updates below change the table
    // this query reads. Annulments are grouped by decree number and year so that a credit can find
    // those of its own decree.
    for (; !d.eof(); d.next()) {
        Linha l{d.field(0).asString(),   d.field(1).asString(),   d.field(2).asCurrency(),
                d.field(3).asCurrency(), d.field(4).asCurrency(), {}};
        for (int i = 6; i < 13; ++i)
            l.chave << d.field(i).asString();
        if (d.field(5).asString() == u"A")
            anulacoes[{l.numero, l.ano}].push_back(l);
        else
            suplementos.push_back(l);
    }
    // The appropriation's key, and the decree's number with it when `doDecreto`.
    auto chaveDe = [](const Linha& l, db::Params p, bool doDecreto = true) {
        // These names must follow the order of the select's columns 6 to 12, since they are paired
        // with `chave` by position.
        static const char* const nomes[] = {"orgao", "funcao", "subfuncao", "programa", "acao", "ndesp", "fonte"};
        for (int i = 0; i < 7; ++i)
            p.emplace_back(QString::fromLatin1(nomes[i]), l.chave[i]);
        if (doDecreto) {
            p.emplace_back(QStringLiteral("numero"), l.numero);
            p.emplace_back(QStringLiteral("anodec"), l.ano);
        }
        return p;
    };
    for (const Linha& s : suplementos) {
        // A reference, so that what one credit takes is no longer available to the next credit of
        // the same fonte; credits are served in the order of the query. The fonte is trimmed
        // because the keys of `superavit` are.
        Currency& resta = superavit[s.chave[6].trimmed()];
        // Half is cut to a whole cent, then limited by what is left: 1,000.01 gives 500.00, or
        // 300.00 if the fonte has only that much.
        const Currency sf = std::min(Currency::fromCents(s.valor.cents() / 2), resta);
        if (sf <= Currency())
            continue;
        // Only a credit funded wholly by annulment goes on. The update sets VALOR_AD to VALOR less
        // the surplus share, which would wrongly absorb any other source of a mixed credit.
        if (s.ad != s.valor)
            continue;
        auto& doDecreto = anulacoes[{s.numero, s.ano}];
        // Credit and annulment are paired by equal value within the decree, the first in key order
        // winning. Without a match the credit keeps its funding, so no credit changes without its
        // counterpart.
        auto a = std::find_if(doDecreto.begin(), doDecreto.end(), [&](const Linha& l) { return l.valor == s.valor; });
        if (a == doDecreto.end())
            continue;
        // The three updates go together: credit, annulment line and donor appropriation all move
        // by the same amount, or the decree and the budget would disagree.
        banco.execute(kSqlSuperavitDaAnulacao, chaveDe(s, {{"sf", sf}}), &t);
        banco.execute(kSqlAnulacaoMenor, chaveDe(*a, {{"sf", sf}}), &t);
        banco.execute(kSqlDotacaoMenosAnulada, chaveDe(*a, {{"sf", sf}, {"ano", ano}}, false), &t);
        resta -= sf;
        // Removing the used line keeps two credits of equal value in one decree from reducing the
        // same annulment twice.
        doDecreto.erase(a);
    }

    auto grupoDo = [&](const QString& orgao) {
        for (const Orgao& o : m.orgaos)
            if (o.codigo == orgao)
                return o.grupo;
        return 0;
    };
    // The employer's contribution is owed to the pension institute (the
    // órgão's own unit where the city keeps none).
    auto credorRpps = [&](const QString& orgao) {
        if (const auto i = m.credorDaUg.find(kUgPrevidencia); i != m.credorDaUg.end())
            return i->second.doc;
        for (const Orgao& o : m.orgaos)
            if (o.codigo == orgao && m.credorDaUg.count(o.ug))
                return m.credorDaUg.at(o.ug).doc;
        return m.cnpjEntidade;
    };
    const QDate dia = proximoDiaUtil(QDate(m.ano, 12, 20), true);
    const QString dezembro = QStringLiteral("12%1").arg(ano);
    // Writes one commitment and returns its number, which the liquidation needs. `k` has six parts
    // without the nature, so the fonte is k[5] here and not index 6 as in Linha.
    auto empenhar = [&](const QStringList& k, const QString& ndesp, Currency valor) {
        const int grupo = grupoDo(k[0]);
        // Each work group numbers its commitments in a block of its own: group 2 runs from 2000001
        // to 2999999. If the highest there is 2000457 the new one is 2000458, and an empty block
        // starts at base + 1.
        const std::int64_t base = std::int64_t(grupo) * 1000000;
        const db::Value maior =
            banco.value(QStringLiteral("select max(NEMP) from TBEMPENHO where NEMP > :base and NEMP <= :fim"),
                        {{"base", base}, {"fim", base + 999999}}, &t);
        const std::int64_t nemp = (maior.isNull() ? base : maior.asInteger()) + 1;
        // The arguments are evaluated before the insert runs, so saldoDaFicha reads the balance
        // before this commitment is in the table. The sub-element passed on and the STN one
        // derived from it come from the same call and must be changed together.
        conta(QStringLiteral("TBEMPENHO"),
              banco.execute(
                  kSqlEmpenhoFiscal,
                  {{"nemp", nemp},
                   {"data", dia},
                   {"orgao", k[0]},
                   {"funcao", k[1]},
                   {"subfuncao", k[2]},
                   {"programa", k[3]},
                   {"acao", k[4]},
                   {"ndesp", ndesp},
                   {"fonte", k[5]},
                   {"valor", valor},
                   {"historico", historicoDoEmpenho(QStringLiteral("CONTRIBUICAO PATRONAL AO REGIME "
                                                                   "PROPRIO DOS SERVIDORES DA COMPETENCIA "
                                                                   "DE DEZEMBRO"),
                                                    m.ano)},
                   {"detalhe", detalheDaFonte(k[5], m.ano)},
                   {"fornecedor", credorRpps(k[0])},
                   {"saldo", saldoDaFicha(banco, t, k[0], k[1], k[2], k[3], k[4], ndesp, k[5], dia)},
                   // The contribution to the city's own regime, on its sub-elements.
                   {"subelemento", subelementoDoEmpenho(ndesp, k[1], 0, true)},
                   {"stn", subelementoStnDoEmpenho(banco, ndesp, nullptr, subelementoDoEmpenho(ndesp, k[1], 0, true))},
                   {"mmaa", dezembro}},
                  &t));
        return nemp;
    };

    // Intra-budget twins of the first patronal appropriations, committed in
    // December and liquidated in part.
    std::vector<QStringList> modelos;
    // At most two appropriations are taken, and the full ordering makes the choice the same on
    // each run over the same data. With no match the loop below does nothing.
    q.setSql(QStringLiteral("select first 2 ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, FONTE from TBLOADESPESAS "
                            "where ANOLOA = :ano and NDESP = :ndesp order by ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, "
                            "ACAO, FONTE"));
    q.bind(QStringLiteral("ano"), ano);
    q.bind(QStringLiteral("ndesp"), kPatronal);
    q.open();
    for (; !q.eof(); q.next()) {
        QStringList k;
        for (int i = 0; i < 6; ++i)
            k << q.field(i).asString().trimmed();
        modelos.push_back(k);
    }
    int vez = 0;
    for (const QStringList& k : modelos) {
        ++vez;
        // The December settlement of the employer's contribution to the
        // city's own pension regime: 2 to 4 % of what the órgão paid its
        // staff in the year, on an appropriation of a little more.
        const Currency pago =
            banco
                .value(QStringLiteral("select coalesce(sum(l.VALOR), 0) from TBLIQUIDACAO l join TBEMPENHO e on "
                                      "e.NEMP = l.EMPENHO where e.ORGAO = :orgao and e.NDESP starting with '319011'"),
                       {{"orgao", k[0]}}, &t)
                .asCurrency();
        // The rate is 3 % for the first and 4 % for the second, with a floor of 100.00:
        // 1,000,000.00 of liquidated payroll gives 30,000.00 on the first. The floor also keeps an
        // órgão without payroll from getting a commitment of zero.
        const Currency valor =
            Currency::fromCents(std::max<std::int64_t>(10000, pago.cents() * (20 + 10 * vez) / 1000));
        // The appropriation is the commitment plus 10 %, rounded up to a multiple of 100:
        // 30,000.00 gives 33,000.00, and the floor of 100.00 gives 200.00. It therefore covers the
        // commitment.
        conta(QStringLiteral("TBLOADESPESAS"),
              banco.execute(kSqlDotacaoIntra,
                            {{"intra", kPatronalIntra},
                             {"valor", Currency::fromUnits((valor.cents() * 11 / 10 + 9999) / 10000 * 100)},
                             {"ano", ano},
                             {"orgao", k[0]},
                             {"funcao", k[1]},
                             {"subfuncao", k[2]},
                             {"programa", k[3]},
                             {"acao", k[4]},
                             {"ndesp", kPatronal},
                             {"fonte", k[5]}},
                            &t));
        const std::int64_t nemp = empenhar(k, kPatronalIntra, valor);
        // Half the commitment is liquidated, cut to a whole cent, and the rest stays committed but
        // not liquidated at the end of the year. Both carry the same date.
        conta(QStringLiteral("TBLIQUIDACAO"), gravarLiquidacaoNova(banco, t,
                                                                   {{"nemp", nemp},
                                                                    {"ano", ano},
                                                                    {"data", dia},
                                                                    {"valor", Currency::fromCents(valor.cents() / 2)},
                                                                    {"orgao", k[0]},
                                                                    {"mmaa", dezembro},
                                                                    {"operador", m.operador}},
                                                                   r));
    }
}

void registrarSuperavitAnterior(db::Database& banco, db::Transaction& t)
{
    Currency superavit;
    db::Query q(banco, &t);
    q.setSql(QString::fromLatin1(kSqlSuperavitPorFonte));
    for (q.open(); !q.eof(); q.next())
        superavit += std::max(q.field(1).asCurrency(), Currency());
    q.close();
    // Without a where clause the update reaches every row of the table, and it creates none if the
    // table is empty.
    banco.execute(QStringLiteral("update TBINFOR_REORGF set VL_SUPERAVITI = :v"), {{"v", superavit}}, &t);
}

} // namespace tavrin::gerador
