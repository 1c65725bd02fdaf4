// The year's check of its budget: decrees and the days of the movements,
// the pension body, the budget law and the commitments' registries, the
// fontes' coverage and the limits of the decrees.
#include "ConferenciaAnoInterno.h"

#include "CadastrosAno.h"
#include "FontesCobertasAno.h"
#include "GeradorAno.h"

#include "db/Database.h"
#include "db/Query.h"
#include "execution/Decreto.h"

#include <QDate>
#include <algorithm>
#include <map>

namespace tavrin::gerador::conferencia {

namespace {

// Órgãos that pay retirements and pensions (elements 01 and 03 of the
// direct application, 319001 and 319003) and are no pension body (PODER "8"
// autarquia previdenciária or "9" fundo previdenciário): with none, the
// journal books those benefits as RGPS pensions (322210000).
const QString kSqlBeneficiosForaDaPrevidencia = QStringLiteral(R"(
select o.CODIGO, coalesce(o.PODER, ''), count(*) from TBEMPENHO e join TBORGAO o on o.CODIGO = e.ORGAO
 where substring(e.NDESP from 1 for 6) in ('319001', '319003') and coalesce(o.PODER, '') not in ('8', '9')
 group by 1, 2)");

// The RPPS contribution codes (STN 1218 and 7218 in the edition the program
// reads) collected or forecast, with their description: the RPPS annex reads
// the servants' under 121801 and 121802, the employer's under 121803 and
// 121804 (7218.. the intra-budget ones), the seventh digit 1 or 4 of an
// active servant, 2 or 5 of an inactive one, 3 or 6 of a pensioner.
const QString kSqlContribuicoesRpps = QStringLiteral(R"(
select r.CODIGO, r.CODIGOSTN, upper(coalesce(r.DESCR, '')) from TBRECEITA r
 where r.VERSAO = :versao and (r.CODIGOSTN starting with '1218' or r.CODIGOSTN starting with '7218')
   and (exists (select 1 from TBCAIXA c where c.CODRECEITA = r.CODIGO and c.RD = 1 and c.OE = 1)
        or exists (select 1 from TBLOARECEITA f where f.CODIGO = r.CODIGO)))");

// The budget law: its appropriations and its revenue forecast net of the
// deductions (kind 1 less the kinds above 1).
const QString kSqlLeiOrcamentaria = QStringLiteral(R"(
select (select coalesce(sum(VL_LEIATUAL), 0) from TBLOADESPESAS where ANOLOA = :ano),
       (select coalesce(sum(iif(TIPO_LANC = 1, VL_LEIATUAL, -VL_LEIATUAL)), 0) from TBLOARECEITA where ANOLOA = :ano)
  from RDB$DATABASE)");

// By month and fonte, the ISS (the city's code of STN 11180231, the tax
// itself) collected and deducted, each net of its reversals.
const QString kSqlIssPorMes = QStringLiteral(R"(
select c.MMAA,
       sum(iif(coalesce(c.TIPO_LAN_REC, 1) <= 1, iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR), 0)),
       sum(iif(coalesce(c.TIPO_LAN_REC, 1) > 1, iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR), 0)), c.TPPAGO
  from TBCAIXA c join TBRECEITA r on r.CODIGO = c.CODRECEITA and r.VERSAO = :versao
 where c.RD = 1 and c.OE = 1 and r.CODIGOSTN starting with '11180231'
 group by c.MMAA, c.TPPAGO
having sum(iif(coalesce(c.TIPO_LAN_REC, 1) > 1, iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR), 0))
     > sum(iif(coalesce(c.TIPO_LAN_REC, 1) <= 1, iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR), 0)))");

// Restos a pagar inscribed with a negative amount or balance.
const QString kSqlRestosNegativos = QStringLiteral(R"(
select NEMP, ANO, coalesce(VALOR_EMP, 0), coalesce(VALOR_RP_P, 0), coalesce(VALOR_RP_NP, 0) from TBRESTOSAPG
 where coalesce(VALOR_EMP, 0) < 0 or coalesce(VALOR_RP_P, 0) < 0 or coalesce(VALOR_RP_NP, 0) < 0)");

// Budget revenue codes collected that the year's budget law does not forecast.
const QString kSqlArrecadadasSemPrevisao = QStringLiteral(R"(
select distinct c.CODRECEITA from TBCAIXA c
 where c.RD = 1 and c.OE = 1 and c.TPLANCAMENTO = 1 and coalesce(c.TIPO_LAN_REC, 1) <= 1
   and not exists (select 1 from TBLOARECEITA f where f.ANOLOA = :ano and f.CODIGO = c.CODRECEITA
                     and f.TIPO_LANC = 1))");

// Commitments the commitment form would not save for their element, whatever
// their OBRA and BENS say: a work (element 51, 39 of sub-element 044, 36 of
// 030) or an asset (52, 61) not named or not registered.
const QString kSqlEmpenhosSemObraOuBem = QStringLiteral(R"(
select e.NEMP, e.NDESP, e.SUBELEMENTO, coalesce(e.OBRA, ''), coalesce(e.NUMEROOBRA, ''), coalesce(e.BENS, ''),
       coalesce(cast(e.NUMEROBENS as varchar(12)), '')
  from TBEMPENHO e
 where ((substring(e.NDESP from 5 for 2) = '51'
         or (substring(e.NDESP from 5 for 2) = '39' and e.SUBELEMENTO = '044')
         or (substring(e.NDESP from 5 for 2) = '36' and e.SUBELEMENTO = '030'))
        and (e.OBRA is distinct from 'S' or not exists (select 1 from TBOBRA o where o.NUMERO = e.NUMEROOBRA)))
    or (substring(e.NDESP from 5 for 2) in ('52', '61')
        and (e.BENS is distinct from 'S' or not exists (select 1 from TBBENS b where b.CODIGO = e.NUMEROBENS))))");

// Decree lines whose sources do not make their credit: a supplementary or
// special credit is its surplus, excess of revenue, annulment and credit
// operation; an extraordinary one has none of them; an annulment is its own
// annulment source and nothing else.
const QString kSqlDecretosSemOrigem = QStringLiteral(R"(
select NUMERO, TIPO, ORGAO || '.' || FUNCAO || '.' || SUBFUNCAO || '.' || PROGRAMA || '.' || ACAO || '.' || NDESP || '.' ||
       FONTE, VALOR, S from (
select NUMERO, TIPO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, coalesce(VALOR, 0) VALOR,
       coalesce(VALOR_SF, 0) + coalesce(VALOR_EA, 0) + coalesce(VALOR_AD, 0) + coalesce(VALOR_OC, 0) S,
       coalesce(VALOR_AD, 0) AD
  from TBDECRETO)
 where (TIPO in ('S', 'E') and S <> VALOR) or (TIPO = 'X' and S <> 0) or (TIPO = 'A' and (AD <> VALOR or S <> AD))
 order by NUMERO)");

// The days movements of the year were written on, by table (the bank
// openings of the first day aside: they are the exercise's balances, not a
// day's work).
const QString kSqlDiasDosMovimentos = QStringLiteral(R"(
select 'TBCAIXA', DATAMOV, count(*) from TBCAIXA where RD <> 0 group by DATAMOV
union all select 'TBEMPENHO', DATA, count(*) from TBEMPENHO group by DATA
union all select 'TBESTORNOEMP', DATA, count(*) from TBESTORNOEMP group by DATA
union all select 'TBLIQUIDACAO', DATA, count(*) from TBLIQUIDACAO group by DATA
union all select 'TBESTORNOLIQ', DATA, count(*) from TBESTORNOLIQ group by DATA
union all select 'TBLIQUIDACAO_RP', DATA, count(*) from TBLIQUIDACAO_RP group by DATA
union all select 'TBCANCEL_RESTOS', DATA, count(*) from TBCANCEL_RESTOS group by DATA
union all select 'TBDECRETO', DATA, count(*) from TBDECRETO group by DATA
union all select 'TBREMANEJAMENTO', DATA, count(*) from TBREMANEJAMENTO group by DATA)");

// The previous exercise's balance of each extra-budget account per managing
// unit (TBMOVEXERCANT, credits less debits) beside the year's opening rows of
// the account (credited less debited, by the unit of their work group), for
// the accounts whose movement the previous exercise's import brought (the
// restos a pagar open by their own import).
const QString kSqlSaldosExtraAnteriores = QStringLiteral(R"(
select 1, m.PCONTAS, m.UND_GESTORA, sum(coalesce(m.VL_CREDITO, 0) - coalesce(m.VL_DEBITO, 0))
  from TBMOVEXERCANT m where m.TIPO = 2 group by 2, 3
union all
select 2, a.CONTA, o.UND_GESTORA, sum(a.V) from (
  select c.CHAVE CONTA, c.TPLANCAMENTO G, c.VALOR V from TBCAIXA c
   where c.RD = 0 and c.OE = 0 and c.CHAVE in (select PCONTAS from TBMOVEXERCANT where TIPO = 2)
  union all
  select c.CODCONTA, c.TPLANCAMENTO, -c.VALOR from TBCAIXA c
   where c.RD = 0 and c.OE = 0 and c.CODCONTA in (select PCONTAS from TBMOVEXERCANT where TIPO = 2)) a
  join (select distinct GRUPO_CONT, UND_GESTORA from TBORGAO) o on o.GRUPO_CONT = a.G
 group by 2, 3)");

} // namespace

// Decrees whose sources add up to their credit; the extra-budget accounts
// opened with what they held at the end of the previous exercise; every
// movement of the year on a working day: no weekend, fixed national holiday
// or Good Friday.
void conferirDecretosEDias(db::Database& banco, Falhas& falha)
{
    db::Query q(banco);
    abrirConsulta(q, kSqlDecretosSemOrigem, {});
    for (; !q.eof(); q.next())
        falha(QStringLiteral("origem do decreto"),
              QStringLiteral("Decreto %1, crédito %2 da dotação %3: valor %4, origens do recurso somam %5 (a gravação "
                             "do decreto o recusa)")
                  .arg(q.field(0).asString().trimmed(), q.field(1).asString(), q.field(2).asString(),
                       dinheiro(q.field(3).asCurrency()), dinheiro(q.field(4).asCurrency())));
    abrirConsulta(q, kSqlSaldosExtraAnteriores, {});
    std::map<std::pair<int, QString>, std::pair<Currency, Currency>> extras;
    for (; !q.eof(); q.next()) {
        auto& [anterior, aberto] = extras[{q.field(1).asInt(), q.field(2).asString().trimmed()}];
        (q.field(0).asInt() == 1 ? anterior : aberto) += q.field(3).asCurrency();
    }
    for (const auto& [chave, v] : extras)
        if (v.first != v.second)
            falha(QStringLiteral("saldo extraorcamentario"),
                  QStringLiteral("Conta extraorçamentária %1 da unidade gestora %2: saldo do exercício anterior %3, "
                                 "abertura do exercício %4 (a importação dos saldos os grava iguais)")
                      .arg(chave.first)
                      .arg(chave.second, dinheiro(v.first), dinheiro(v.second)));
    abrirConsulta(q, kSqlDiasDosMovimentos, {});
    for (; !q.eof(); q.next()) {
        const QDate dia = q.field(1).asDate();
        if (dia.isValid() && !diaUtil(dia))
            falha(QStringLiteral("dia util"),
                  QStringLiteral("%1: %2 linha(s) em %3, %4")
                      .arg(q.field(0).asString().trimmed())
                      .arg(q.field(2).asInteger())
                      .arg(dia.toString(QStringLiteral("dd/MM/yyyy")),
                           dia.dayOfWeek() > 5 ? QStringLiteral("fim de semana") : QStringLiteral("feriado nacional")));
    }
}

// What a city books of its pension body, its budget law and its
// commitments: retirements and pensions paid by a pension body; each RPPS
// contribution under the STN code the RPPS annex reads in its own line; the
// appropriations equal to the revenue forecast net of deductions; no month
// deducting more ISS than it collected; no resto inscribed negative; every
// code collected forecast; every commitment of a work or asset element
// naming one registered.
void conferirPrevidenciaOrcamentoEEmpenhos(db::Database& banco, int ano, Falhas& falha)
{
    db::Query q(banco);
    auto abrir = [&](const QString& sql, const db::Params& p = {}) { abrirConsulta(q, sql, p); };

    abrir(kSqlBeneficiosForaDaPrevidencia);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("previdencia"),
              QStringLiteral("Órgão %1 paga %2 empenho(s) de aposentadorias e pensões com PODER '%3': sem órgão de "
                             "previdência (PODER 8 ou 9) o diário os lança como pensões do RGPS")
                  .arg(q.field(0).asString(), q.field(2).asString(), q.field(1).asString().trimmed()));

    abrir(kSqlContribuicoesRpps, {{"versao", kVersaoReceitaFiscal}});
    for (; !q.eof(); q.next()) {
        const QString codigo = q.field(0).asString().trimmed(), stn = q.field(1).asString().trimmed(),
                      descr = q.field(2).asString();
        const bool patronal = descr.contains(QStringLiteral("PATRONAL"));
        const QStringList grupos = patronal ? QStringList{QStringLiteral("03"), QStringLiteral("04")}
                                            : QStringList{QStringLiteral("01"), QStringLiteral("02")};
        const QString tipos = descr.contains(QStringLiteral("INATIVO"))   ? QStringLiteral("25")
                              : descr.contains(QStringLiteral("PENSION")) ? QStringLiteral("36")
                                                                          : QStringLiteral("14");
        if (stn.size() < 7 || !grupos.contains(stn.mid(4, 2)) || !tipos.contains(stn.at(6)))
            falha(QStringLiteral("rpps"),
                  QStringLiteral("Receita %1 (%2) com o código STN %3: o anexo do RPPS a lê em outra linha que a das "
                                 "contribuições %4")
                      .arg(codigo, descr.trimmed(), stn,
                           patronal ? QStringLiteral("patronais (121803, 121804)")
                                    : QStringLiteral("dos segurados (121801, 121802)")));
    }

    abrir(kSqlLeiOrcamentaria, {{"ano", QString::number(ano)}});
    if (q.field(0).asCurrency() != q.field(1).asCurrency())
        falha(QStringLiteral("lei equilibrada"),
              QStringLiteral("Lei orçamentária desequilibrada: dotações %1, receita prevista líquida das deduções %2")
                  .arg(dinheiro(q.field(0).asCurrency()), dinheiro(q.field(1).asCurrency())));

    abrir(kSqlIssPorMes, {{"versao", kVersaoReceitaFiscal}});
    for (; !q.eof(); q.next())
        falha(QStringLiteral("deducao do iss"),
              QStringLiteral("Deduções do ISS da fonte %4 em %1 (%2) acima do ISS arrecadado nela (%3)")
                  .arg(q.field(0).asString(), dinheiro(q.field(2).asCurrency()), dinheiro(q.field(1).asCurrency()),
                       q.field(3).asString().trimmed()));

    abrir(kSqlRestosNegativos);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("resto negativo"),
              QStringLiteral("Restos a pagar %1/%2 inscritos negativos: empenhado %3, processado %4, não processado %5")
                  .arg(q.field(0).asString(), q.field(1).asString().trimmed(), dinheiro(q.field(2).asCurrency()),
                       dinheiro(q.field(3).asCurrency()), dinheiro(q.field(4).asCurrency())));

    abrir(kSqlArrecadadasSemPrevisao, {{"ano", QString::number(ano)}});
    for (; !q.eof(); q.next())
        falha(QStringLiteral("sem previsao"), QStringLiteral("Receita %1 arrecadada sem previsão na lei orçamentária")
                                                  .arg(q.field(0).asString().trimmed()));

    abrir(kSqlEmpenhosSemObraOuBem);
    for (; !q.eof(); q.next()) {
        const QString elemento = q.field(1).asString().mid(4, 2);
        const bool bem = elemento == u"52" || elemento == u"61";
        falha(QStringLiteral("obra ou bem"),
              QStringLiteral("Empenho %1 do elemento %2 (subelemento %3) sem %4 (%5 '%6', número '%7'): a "
                             "gravação do empenho o recusa")
                  .arg(q.field(0).asString(), elemento, q.field(2).asString().trimmed(),
                       bem ? QStringLiteral("bem cadastrado") : QStringLiteral("obra cadastrada"),
                       bem ? QStringLiteral("BENS") : QStringLiteral("OBRA"), q.field(bem ? 5 : 3).asString(),
                       q.field(bem ? 6 : 4).asString().trimmed()));
    }
}

// Each fonte appropriated within the larger of its forecast and its collection,
// with its opening cash, and
// the restos a pagar inscribed with cash within that opening cash (by
// inscription and number, the later ones beyond it).
void conferirCoberturaDasFontes(db::Database& banco, int ano, Falhas& falha)
{
    db::Query q(banco);
    abrirConsulta(q, QString::fromLatin1(kSqlCoberturaPorFonte), {{"ano", QString::number(ano)}});
    std::map<QString, Currency> abertura;
    for (; !q.eof(); q.next()) {
        const QString fonte = q.field(0).asString().trimmed();
        const Currency dotado = q.field(1).asCurrency(), previsto = q.field(2).asCurrency(),
                       arrecadado = q.field(4).asCurrency();
        abertura[fonte] = q.field(3).asCurrency();
        if (dotado > std::max(previsto, arrecadado) + abertura[fonte])
            falha(
                QStringLiteral("fonte sem cobertura"),
                QStringLiteral("Fonte %1 dotada em %2, além da previsão de receita (%3), da arrecadação (%4) e do "
                               "saldo de abertura (%5) da fonte")
                    .arg(fonte, dinheiro(dotado), dinheiro(previsto), dinheiro(arrecadado), dinheiro(abertura[fonte])));
    }
    abrirConsulta(q, QString::fromLatin1(kSqlRestosComDisponibilidade), {});
    std::map<QString, Currency> inscrito;
    for (; !q.eof(); q.next()) {
        const QString fonte = q.field(0).asString().trimmed();
        inscrito[fonte] += q.field(3).asCurrency();
        if (inscrito[fonte] > abertura[fonte])
            falha(QStringLiteral("resto sem disponibilidade"),
                  QStringLiteral("Restos a pagar %1/%2 da fonte %3 inscritos com disponibilidade: os da fonte somam "
                                 "%4 até ele, o saldo de abertura da fonte é %5")
                      .arg(q.field(2).asInt())
                      .arg(q.field(1).asString(), fonte, dinheiro(inscrito[fonte]), dinheiro(abertura[fonte])));
    }
}

namespace {

// What the supplementary credits of each law draw from its annulment
// allowance and from the previous exercise's surplus, beside the law's value
// and percentage.
const QString kSqlTotaisDosDecretos = QStringLiteral(R"(
select d.LEI, sum(coalesce(d.VALOR_AD, 0)), sum(coalesce(d.VALOR_SF, 0)), max(l.VALOR), max(l.PERCENTUAL)
  from TBDECRETO d left join TBLEIS l on l.NUMERO = d.LEI
 where d.TIPO = 'S'
 group by d.LEI)");

// The excess of collection each fonte's credits draw.
const QString kSqlExcessoDosDecretos = QStringLiteral(R"(
select FONTE, sum(VALOR_EA) from TBDECRETO where TIPO in ('S', 'E') group by FONTE having sum(VALOR_EA) > 0)");

} // namespace

// The decrees within what the decree's save holds them to: the annulments
// of each law within its percentage of the budget law, the supplementation
// by the surplus within the previous exercise's surplus (VL_SUPERAVITI), and
// the credits of each fonte by excess of collection within what the fonte
// collected over its forecast.
void conferirLimitesDosDecretos(db::Database& banco, int ano, Falhas& falha)
{
    const Currency superavit = superavitDisponivel(banco);
    db::Query q(banco);
    abrirConsulta(q, kSqlTotaisDosDecretos, {});
    for (; !q.eof(); q.next()) {
        const QString lei = q.field(0).asString().trimmed();
        const Currency anulacao = q.field(1).asCurrency(), pelaSobra = q.field(2).asCurrency();
        const LeiOrcamentaria l{lei, q.field(3).asCurrency(), q.field(4).asCurrency()};
        if (anulacao > l.autorizado())
            falha(QStringLiteral("limite de anulacao"),
                  QStringLiteral("Decretos da lei %1 suplementam %2 por anulação de dotações, acima dos %3 que ela "
                                 "autoriza (a gravação do decreto o recusa)")
                      .arg(lei, dinheiro(anulacao), dinheiro(l.autorizado())));
        if (pelaSobra > superavit)
            falha(QStringLiteral("limite do superavit"),
                  QStringLiteral("Decretos da lei %1 suplementam %2 por superávit financeiro, acima do superávit de "
                                 "%3 (a gravação do decreto o recusa)")
                      .arg(lei, dinheiro(pelaSobra), dinheiro(superavit)));
    }
    std::map<QString, Currency> excesso;
    abrirConsulta(q, QString::fromLatin1(kSqlCoberturaPorFonte), {{"ano", QString::number(ano)}});
    for (; !q.eof(); q.next())
        excesso[q.field(0).asString().trimmed()] = q.field(4).asCurrency() - q.field(2).asCurrency();
    abrirConsulta(q, kSqlExcessoDosDecretos, {});
    for (; !q.eof(); q.next()) {
        const QString fonte = q.field(0).asString().trimmed();
        if (q.field(1).asCurrency() > std::max(excesso[fonte], Currency()))
            falha(QStringLiteral("excesso de arrecadacao"),
                  QStringLiteral("Créditos da fonte %1 abertos por excesso de arrecadação de %2, acima do que ela "
                                 "arrecadou além da previsão (%3)")
                      .arg(fonte, dinheiro(q.field(1).asCurrency()), dinheiro(excesso[fonte])));
    }
}

} // namespace tavrin::gerador::conferencia
