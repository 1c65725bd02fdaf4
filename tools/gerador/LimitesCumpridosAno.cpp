#include "LimitesCumpridosAno.h"

#include "CadastrosAno.h"
#include "DocumentosDespesaAno.h"
#include "FontesCobertasAno.h"
#include "Insercao.h"
#include "GeradorAno.h"
#include "LimitesAno.h"

#include "core/Competencia.h"
#include "db/Query.h"

#include <algorithm>
#include <cmath>

namespace tavrin::gerador {

namespace {

// The model of an area's appropriations: its first current-expense one of
// the função in the órgão that appropriates the função most.
const QString kSqlModelo = QStringLiteral(R"(
select first 1 d.CONTROLE, d.ORGAO, d.PROGRAMA, d.ACAO, d.NDESP
  from TBLOADESPESAS d
 where d.ANOLOA = :ano and d.FUNCAO = :funcao and d.NDESP starting with '3'
   and d.ORGAO = (select first 1 x.ORGAO from TBLOADESPESAS x where x.ANOLOA = :ano and x.FUNCAO = :funcao
                   group by x.ORGAO order by sum(x.VL_LEIATUAL) desc, x.ORGAO)
 order by d.SUBFUNCAO, d.PROGRAMA, d.ACAO, d.NDESP, d.FONTE)");
// A new appropriation of the model's action, or nothing when it exists.
const QString kSqlDotacao = QStringLiteral(R"(
insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, VL_PROPOSTA,
                           VL_LEIATUAL, DATALAN, DATACAD, OV, FS, ANOLOA, SEQUENCIA, OPERADOR, ESPECIALIDADE)
select CONTROLE, ORGAO, FUNCAO, cast(:subfuncao as char(3)), PROGRAMA, ACAO, cast(:ndesp as char(10)),
       cast(:fonte as char(3)), 0, 0, DATALAN, DATACAD, OV, FS, ANOLOA, (select max(SEQUENCIA) + 1 from TBLOADESPESAS),
       OPERADOR, cast(:especialidade as integer)
  from TBLOADESPESAS
 where ANOLOA = :ano and CONTROLE = :controle and ORGAO = :orgao and FUNCAO = :funcao and PROGRAMA = :programa
   and ACAO = :acao and NDESP = :modelo
   and not exists (select 1 from TBLOADESPESAS d where d.ANOLOA = :ano and d.ORGAO = :orgao and d.FUNCAO = :funcao
                   and d.SUBFUNCAO = :subfuncao and d.PROGRAMA = :programa and d.ACAO = :acao
                   and d.NDESP = :ndesp and d.FONTE = :fonte)
 rows 1)");
const QString kSqlAcrescerDotacao = QStringLiteral(R"(
update TBLOADESPESAS set VL_LEIATUAL = VL_LEIATUAL + :valor, VL_PROPOSTA = coalesce(VL_PROPOSTA, 0) + :valor
 where ANOLOA = :ano and ORGAO = :orgao and FUNCAO = :funcao and SUBFUNCAO = :subfuncao and PROGRAMA = :programa
   and ACAO = :acao and NDESP = :ndesp and FONTE = :fonte)");
// The multi-year plan carries the appropriation in each of its years, so that
// the plan's approved amount keeps covering what the year commits.
const QString kSqlAcrescerPlanoDaAcao = QStringLiteral(R"(
update DESPESA set VL_ANO_01 = VL_ANO_01 + :valor, VL_ANO_02 = VL_ANO_02 + :valor, VL_ANO_03 = VL_ANO_03 + :valor,
       VL_ANO_04 = VL_ANO_04 + :valor, LEIATUAL = LEIATUAL + :valor
 where CONTROLE = :controle)");
// The commitment, as the órgão's first one but for its appropriation, its
// creditor (and the creditor's kind), kind, amount and dates (of the same
// element, that one's sub-element and national sub-element).
const QString kSqlEmpenho = QStringLiteral(R"(
insert into TBEMPENHO (NEMP, DATA, FORNECEDOR, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO,
                       TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, VL_SDFICHA, OBRA, BENS, NUMEROOBRA, NUMEROBENS,
                       HISTORICO, MMAA, DATACAD, ANOLOA, OPERADOR, DETALHE_FT, NOME_EMITENTE, SUBELEMENTO_STN,
                       MMAAFOLHA)
select cast(:nemp as integer), cast(:data as date), cast(:fornecedor as varchar(14)), ORGAO, cast(:funcao as char(2)),
       cast(:subfuncao as char(3)), cast(:programa as char(4)), cast(:acao as char(4)), cast(:ndesp as char(10)),
       cast(:fonte as char(3)), %2,
       iif(cast(:pessoal as integer) = 1, 3,
           (select first 1 iif(f.TIPOCREDOR = '1', 1, 2) from TBFORNEC f
             where f.CPFCNPJ = cast(:fornecedor as varchar(14)))),
       TPSERVICO, cast(:tipo as varchar(1)), '2', cast(:valor as numeric(15,2)), cast(:saldo as numeric(15,2)), %1,
       cast(:historico as varchar(255)),
       cast(:mmaa as varchar(6)), cast(:data as date), ANOLOA, OPERADOR, cast(:detalhe as varchar(4)), 'GERADOR',
       iif(substring(NDESP from 5 for 2) = substring(cast(:ndesp as char(10)) from 5 for 2), SUBELEMENTO_STN,
           cast(:stn as varchar(2))),
       cast(:folha as varchar(6))
  from TBEMPENHO
 where NEMP = (select min(NEMP) from TBEMPENHO where ORGAO = :orgao))")
                                .arg(kSqlObraEBemDoElemento, kSqlSubelementoDoElemento);

struct Acrescimo {
    const char* funcao;
    const char* subfuncao;
    const char* ndesp;
    const char* fonte;
    const char* historico;
};

// Round up to whole hundreds of reais.
Currency centenas(double reais)
{
    return Currency::fromUnits(std::int64_t(std::ceil(std::max(0.0, reais) / 100.0)) * 100);
}

double reais(Currency c)
{
    return double(c.cents()) / 100.0;
}

} // namespace

std::map<QString, Currency> cumprirLimites(const ModeloAno& m, db::Database& banco, db::Transaction& t,
                                           ResumoGeracao& r)
{
    std::map<QString, Currency> arrecadar;
    const QString ano = QString::number(m.ano);
    const std::vector<LimiteAno> l = limitesDoAno(banco, m.ano, &t);

    // Only what the year's own plans left short of a minimum (within a
    // point of it): up to a point and a half above it.
    // Health and education: each one's coverage (the city's own taxes) raises
    // both bases: H (1 - h) - h E = h Bs - S and E (1 - e) - e H = e Be - A.
    const LimiteAno &sa = l[kLimiteSaude], &ed = l[kLimiteEducacao];
    const double bs = reais(sa.base) + 1000, be = reais(ed.base) + 1000, aS = reais(sa.valor), aE = reais(ed.valor);
    const double h = (sa.percentual + 1.5) / 100, e = (ed.percentual + 1.5) / 100;
    const bool faltaSaude = sa.centesimos() < (sa.percentual + 1) * 100,
               faltaEnsino = ed.centesimos() < (ed.percentual + 1) * 100;
    double emSaude = 0, emEducacao = 0;
    if (faltaSaude && faltaEnsino) {
        emEducacao = (e * be - aE + e * (h * bs - aS) / (1 - h)) / ((1 - e) - e * h / (1 - h));
        emSaude = (h * bs - aS + h * std::max(0.0, emEducacao)) / (1 - h);
    } else if (faltaSaude) {
        emSaude = (h * bs - aS) / (1 - h);
    } else if (faltaEnsino) {
        emEducacao = (e * be - aE) / (1 - e);
    }
    emSaude = std::max(0.0, emSaude);
    emEducacao = std::max(0.0, emEducacao);

    // The FUNDEB's share. Its coverage raises the FUNDEB received by
    // what the commitment takes beyond the room its fonte already has (its
    // forecast and opening cash over its appropriation), to whole thousands;
    // the education figure takes that back as it adds the commitment (its
    // FUNDEB result), so that figure does not fall.
    const LimiteAno& f = l[kLimiteFundeb];
    const double folga = std::max(
        0.0,
        reais(
            banco
                .value(QStringLiteral("select sum(x.PREVISTO) + sum(x.ABERTURA) - sum(x.DOTADO) from "
                                      "(%1) x (FONTE, DOTADO, PREVISTO, ABERTURA, ARRECADADO) where x.FONTE = '112'")
                           .arg(QString::fromLatin1(kSqlCoberturaPorFonte).remove(QStringLiteral("order by x.FONTE"))),
                       {{"ano", ano}}, &t)
                .asCurrency()));
    const auto paraOsProfessores = [&](double taxa) {
        const double falta = taxa * reais(f.base) - reais(f.valor);
        return centenas(falta <= folga ? falta : (taxa * (reais(f.base) + 1000 - folga) - reais(f.valor)) / (1 - taxa));
    };
    const Currency professores =
        f.centesimos() < (f.percentual + 1) * 100 ? paraOsProfessores((f.percentual + 1.5) / 100) : Currency();

    const struct {
        Acrescimo a;
        Currency valor;
    } acrescimos[] = {
        {{"12", "361", "3190110000", "112", "REMUNERACAO DOS PROFISSIONAIS DA EDUCACAO BASICA - FUNDEB"}, professores},
        {{"10", "301", "3390300000", "211", "ACOES E SERVICOS PUBLICOS DE SAUDE - RECURSOS PROPRIOS"},
         centenas(emSaude)},
        {{"12", "361", "3390300000", "111", "MANUTENCAO E DESENVOLVIMENTO DO ENSINO - RECURSOS PROPRIOS"},
         centenas(emEducacao)},
    };
    for (const auto& [a, valor] : acrescimos) {
        if (valor <= Currency())
            continue;
        const QString funcao = QString::fromLatin1(a.funcao), subfuncao = QString::fromLatin1(a.subfuncao),
                      ndesp = QString::fromLatin1(a.ndesp), fonte = QString::fromLatin1(a.fonte);
        db::Query q(banco, &t);
        q.setSql(kSqlModelo);
        q.bind({{"ano", ano}, {"funcao", funcao}});
        q.open();
        if (q.eof())
            continue;
        QStringList k;
        for (int i = 0; i < 5; ++i)
            k << q.field(i).asString().trimmed();
        q.close();
        const db::Params chave{{"ano", ano},       {"orgao", k[1]}, {"funcao", funcao}, {"subfuncao", subfuncao},
                               {"programa", k[2]}, {"acao", k[3]},  {"ndesp", ndesp},   {"fonte", fonte}};
        db::Params nova = chave;
        nova.insert(nova.end(), {{"controle", k[0]}, {"modelo", k[4]}, {"especialidade", especialidadeDaFonte(fonte)}});
        const std::int64_t novas = banco.execute(kSqlDotacao, nova, &t);
        r.linhasPorTabela[QStringLiteral("TBLOADESPESAS")] += novas;
        r.linhas += novas;
        db::Params acrescer = chave;
        acrescer.emplace_back(QStringLiteral("valor"), valor);
        banco.execute(kSqlAcrescerDotacao, acrescer, &t);
        banco.execute(kSqlAcrescerPlanoDaAcao, {{"valor", valor}, {"controle", k[0]}}, &t);

        // December's commitment, numbered after the work group's last one,
        // to the city's payroll or to the órgão's first creditor; liquidated
        // at once.
        int grupo = 0;
        for (const Orgao& o : m.orgaos)
            if (o.codigo == k[1])
                grupo = o.grupo;
        const std::int64_t base = std::int64_t(grupo) * 1000000;
        const std::int64_t nemp = banco
                                      .value(QStringLiteral("select coalesce(max(NEMP), :base) + 1 from TBEMPENHO "
                                                            "where NEMP > :base and NEMP <= :fim"),
                                             {{"base", base}, {"fim", base + 999999}}, &t)
                                      .asInteger();
        const bool folha = ndesp.startsWith(u"31");
        QString ug;
        for (const Orgao& o : m.orgaos)
            if (o.codigo == k[1])
                ug = o.ug;
        // A personnel nature is owed to the órgão's own unit (type 3).
        const QString fornecedor =
            folha ? (m.credorDaUg.count(ug) ? m.credorDaUg.at(ug).doc : m.cnpjEntidade)
                  : banco
                        .value(QStringLiteral("select first 1 FORNECEDOR from TBEMPENHO where ORGAO = :orgao and "
                                              "FORNECEDOR <> :entidade and NDESP starting with '339030' order by NEMP"),
                               {{"orgao", k[1]}, {"entidade", m.cnpjEntidade}}, &t)
                        .asString();
        if (fornecedor.isEmpty())
            continue;
        const QDate dia = proximoDiaUtil(QDate(m.ano, 12, 10), true);
        const db::Params empenho{
            {"nemp", nemp},
            {"data", dia},
            {"fornecedor", fornecedor},
            {"funcao", funcao},
            {"subfuncao", subfuncao},
            {"programa", k[2]},
            {"acao", k[3]},
            {"ndesp", ndesp},
            {"fonte", fonte},
            {"tipo", folha ? QStringLiteral("2") : QStringLiteral("1")},
            {"valor", valor},
            {"historico", historicoDoEmpenho(QString::fromLatin1(a.historico), m.ano)},
            {"detalhe", detalheDaFonte(fonte, m.ano)},
            {"folha", pedeCompetenciaReferencia(ndesp) ? db::Value(Competencia(12, m.ano).mmaaaa()) : db::Value()},
            {"pessoal", naturezaDePessoal(ndesp) ? 1 : 0},
            {"stn", subelementoStnDoEmpenho(banco, ndesp)},
            {"saldo", saldoDaFicha(banco, t, k[1], funcao, subfuncao, k[2], k[3], ndesp, fonte, dia)},
            {"mmaa", Competencia(12, m.ano).mmaaaa()},
            {"orgao", k[1]}};
        const std::int64_t n = banco.execute(kSqlEmpenho, empenho, &t);
        r.linhasPorTabela[QStringLiteral("TBEMPENHO")] += n;
        r.linhas += n;
        r.movimentos += n;
        // The amounts above count on the health and education top-ups
        // collected whole, even where the fonte had room for them: unpaid at
        // the year's end, they are obligations its cash must meet.
        if (n == 1 && fonte != u"112")
            arrecadar[fonte] += valor;
        if (n == 1) {
            const QDate liquidacao = proximoDiaUtil(dia.addDays(4), true);
            const std::int64_t liquidadas = gravarLiquidacaoNova(banco, t,
                                                                 {{"nemp", nemp},
                                                                  {"ano", ano},
                                                                  {"data", liquidacao},
                                                                  {"valor", valor},
                                                                  {"orgao", k[1]},
                                                                  {"mmaa", Competencia::doDia(liquidacao).mmaaaa()},
                                                                  {"operador", m.operador}},
                                                                 r);
            r.linhasPorTabela[QStringLiteral("TBLIQUIDACAO")] += liquidadas;
            r.linhas += liquidadas;
            r.movimentos += liquidadas;
        }
    }
    return arrecadar;
}

} // namespace tavrin::gerador
