// The year's check of what the program and the outside files read of its
// own setting: sequences, fontes, laws, managers' CPFs, the restos'
// earlier-exercise columns, the collection of dívida ativa and the debts.
#include "ConferenciaAnoInterno.h"

#include "CadastrosAno.h"
#include "GeradorAno.h"
#include "Insercao.h"

#include "core/CpfCnpj.h"
#include "db/Database.h"
#include "db/Query.h"

#include <algorithm>

namespace tavrin::gerador::conferencia {

namespace {

// The sequences of the database the program numbers rows with.
const QString kSqlSequencias = QStringLiteral(R"(
select trim(RDB$GENERATOR_NAME) from RDB$GENERATORS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1)");

// Movements and budget rows whose fonte the year's table of fontes (the
// edition of its exercise) does not have, with the editions that have it:
// the MSC would carry an FR of no fonte and the statements a fonte without
// description.
const QString kSqlFontesForaDoAno = QStringLiteral(R"(
select x.ONDE, x.FONTE, (select list(distinct f.VERSAO) from TBFONTE f where f.CODIGO = x.FONTE) from (
select 'Movimento ' || c.CODIGO || ' (RD ' || c.RD || ', OE ' || c.OE || ')' ONDE, coalesce(c.TPPAGO, '') FONTE
  from TBCAIXA c
 where not exists (select 1 from TBFONTE f where f.CODIGO = c.TPPAGO and f.VERSAO = :versao)
union all
select 'Dotação ' || d.SEQUENCIA, d.FONTE from TBLOADESPESAS d
 where not exists (select 1 from TBFONTE f where f.CODIGO = d.FONTE and f.VERSAO = :versao)
union all
select 'Empenho ' || e.NEMP, e.FONTE from TBEMPENHO e
 where not exists (select 1 from TBFONTE f where f.CODIGO = e.FONTE and f.VERSAO = :versao)
union all
select 'Restos a pagar ' || r.NEMP || '/' || r.ANO, r.FONTE from TBRESTOSAPG r
 where not exists (select 1 from TBFONTE f where f.CODIGO = r.FONTE and f.VERSAO = :versao)) x)");

// The edition of the fontes (TBFONTE.VERSAO) of an exercise: 2 up to 2021,
// 3 (the table of 500 to 899) from 2022.
int versaoFonteDoExercicio(int ano)
{
    return ano >= 2022 ? 3 : 2;
}

const QString kSqlLeisPorTipo = QStringLiteral(R"(
select count(*), min(coalesce(VALOR, 0)) from TBLEIS where TIPO = :tipo)");

// The people the export files name: each unit's manager and the DIRF
// responsible, each body's officer, and whether it orders expense.
const QString kSqlGestores = QStringLiteral(R"(
select 'Unidade gestora ' || UND_GESTORA, 'gestor', coalesce(CPF_GESTOR, '') from TBEMPRESA
union all
select 'Unidade gestora ' || UND_GESTORA, 'responsável da DIRF', coalesce(CPFRESP, '') from TBEMPRESA
union all
select 'Órgão ' || CODIGO, 'ordenador de despesa', coalesce(CPF, '') from TBORGAO where ORDENADOR = 'S')");

const QString kSqlOrdenadores = QStringLiteral(R"(select count(*) from TBORGAO where ORDENADOR = 'S')");

// Restos a pagar whose columns of the earlier exercises do not make their
// processed and unprocessed balances (what the next carry reads).
const QString kSqlRestosSemAnteriores = QStringLiteral(R"(
select NEMP, ANO, VALOR_LIQ_ANT from TBRESTOSAPG
 where VALOR_LIQ_ANT is null
    or VALOR_LIQ_ANT - coalesce(VALOR_PG_ANT, 0) <> coalesce(VALOR_RP_P, 0)
    or coalesce(VALOR_EMP, 0) - coalesce(VALOR_CANC_ANT, 0) - VALOR_LIQ_ANT <> coalesce(VALOR_RP_NP, 0))");

// Receipts of the city's taxes (codes of its chart, 11...) of a kind read
// from two digits: the eighth of the city's code (3 dívida ativa, 5 and 7
// fines, 6 and 8 interest, of the tax or of its dívida ativa) and the eighth
// of the nature the edition of the journal links it to (3 dívida ativa, 2
// and 4 fines and interest of the tax and of its dívida ativa).
const QString kSqlCobrancas = QStringLiteral(R"(
select count(*) from TBCAIXA c join TBRECEITA r on r.CODIGO = c.CODRECEITA and r.VERSAO = :versao
 where c.RD = 1 and c.OE = 1 and c.TPLANCAMENTO = 1 and c.TIPO_LAN_REC = 1 and c.CODRECEITA starting with '11'
   and position(substring(c.CODRECEITA from 8 for 1) in cast(:codigo as varchar(4))) > 0
   and position(substring(r.CODIGOSTN from 8 for 1) in cast(:natureza as varchar(4))) > 0)");

// Restos a pagar of a debt element (71 to 77, 91) liquidated and paid in
// the year.
const QString kSqlRestosDaDivida = QStringLiteral(R"(
select count(*) from TBRESTOSAPG r
 where substring(r.NDESP from 5 for 2) in ('71', '72', '73', '74', '75', '76', '77', '91')
   and exists (select 1 from TBLIQUIDACAO_RP l where l.EMPENHO = r.NEMP and l.ANO = r.ANO)
   and exists (select 1 from TBCAIXA c where c.NEMP_RP = r.NEMP and c.ANO_RP = r.ANO and c.RD = 2 and c.OE = 2
                 and c.TPLANCAMENTO = 1 and c.VL_PG_RPNP > 0))");

// Payments of restos a pagar made with withholdings (the gross above the
// net), and those whose gross is not the net plus the withholdings written
// under the same code and parcel.
const QString kSqlRestosPagosComRetencao = QStringLiteral(R"(
select count(*) from TBCAIXA c
 where c.RD = 2 and c.OE = 2 and c.TPLANCAMENTO = 1 and c.NEMP_RP is not null and c.VL_EMP > c.VALOR)");

const QString kSqlRestosPagosSemFechar = QStringLiteral(R"(
select c.CODIGO, c.NEMP_RP, c.ANO_RP, c.VL_EMP, c.VALOR,
       (select coalesce(sum(x.VALOR), 0) from TBCAIXA x
         where x.CODIGO = c.CODIGO and x.NEMP_RP = c.NEMP_RP and x.ANO_RP = c.ANO_RP and x.PARCELA = c.PARCELA
           and x.RD = 1 and x.RETENCAO = 'S' and x.TPLANCAMENTO = 1) RETIDO
  from TBCAIXA c
 where c.RD = 2 and c.OE = 2 and c.TPLANCAMENTO = 1 and c.NEMP_RP is not null
   and c.VL_EMP <> c.VALOR + (select coalesce(sum(x.VALOR), 0) from TBCAIXA x
                               where x.CODIGO = c.CODIGO and x.NEMP_RP = c.NEMP_RP and x.ANO_RP = c.ANO_RP
                                 and x.PARCELA = c.PARCELA and x.RD = 1 and x.RETENCAO = 'S'
                                 and x.TPLANCAMENTO = 1))");

// Liquidations reversed of a commitment of a debt element (71 to 77, 91)
// that names its registered debt.
const QString kSqlEstornosLiqDaDivida = QStringLiteral(R"(
select count(*) from TBESTORNOLIQ l join TBEMPENHO e on e.NEMP = l.EMPENHO
 where substring(e.NDESP from 5 for 2) in ('71', '72', '73', '74', '75', '76', '77', '91')
   and exists (select 1 from TBDIVIDACONSOLIDADA d where d.ID_DIVIDA = e.DIVIDACONSOLIDADA))");

// Commitments of an appropriation the budget does not have: the commitment
// form offers only the year's appropriations.
const QString kSqlEmpenhosSemDotacao = QStringLiteral(R"(
select e.NEMP, e.ORGAO || '.' || e.FUNCAO || '.' || e.SUBFUNCAO || '.' || e.PROGRAMA || '.' || e.ACAO || '.' ||
       e.NDESP || '.' || e.FONTE
  from TBEMPENHO e
 where not exists (select 1 from TBLOADESPESAS d where d.ANOLOA = e.ANOLOA and d.ORGAO = e.ORGAO
                     and d.FUNCAO = e.FUNCAO and d.SUBFUNCAO = e.SUBFUNCAO and d.PROGRAMA = e.PROGRAMA
                     and d.ACAO = e.ACAO and d.NDESP = e.NDESP and d.FONTE = e.FONTE))");

// Appropriations without the amounts the budget form demands: the proposal
// and the law (zero for a special credit's), and some credit to spend.
const QString kSqlDotacoesSemValores = QStringLiteral(R"(
select ORGAO || '.' || FUNCAO || '.' || SUBFUNCAO || '.' || PROGRAMA || '.' || ACAO || '.' || NDESP || '.' || FONTE
  from TBLOADESPESAS
 where ANOLOA = :ano
   and (VL_PROPOSTA is null or VL_LEIATUAL is null
        or coalesce(VL_LEIATUAL, 0) + coalesce(VL_SUP, 0) + coalesce(VL_ESP, 0) + coalesce(VL_EXT, 0)
           + coalesce(VL_REMANDEB, 0) <= 0))");

// Commitments and restos a pagar whose sub-element is not one of their
// element's (TBSUBELEMENTO), where the element has any: the commitment form
// offers only those.
const QString kSqlSubelementosForaDoCadastro = QStringLiteral(R"(
select 'Empenho', x.NEMP, x.NDESP, x.SUBELEMENTO from TBEMPENHO x
 where exists (select 1 from TBSUBELEMENTO s where s.COD_ELEMENTO = substring(x.NDESP from 5 for 2))
   and not exists (select 1 from TBSUBELEMENTO s where s.COD_ELEMENTO = substring(x.NDESP from 5 for 2)
                     and s.COD_SUBELEMENTO = x.SUBELEMENTO)
union all
select 'Resto a pagar', x.NEMP, x.NDESP, x.SUBELEMENTO from TBRESTOSAPG x
 where exists (select 1 from TBSUBELEMENTO s where s.COD_ELEMENTO = substring(x.NDESP from 5 for 2))
   and not exists (select 1 from TBSUBELEMENTO s where s.COD_ELEMENTO = substring(x.NDESP from 5 for 2)
                     and s.COD_SUBELEMENTO = x.SUBELEMENTO))");

} // namespace

// What the program and the outside files read of the year's own setting:
// sequences ahead of their tables, fontes of the year on every movement and
// budget row, the budget law (with its value) and the LDO, the managers' and
// officers' CPFs, the restos' earlier-exercise columns; the collection of
// dívida ativa, fines and interest, and a debt element's restos paid.
void conferirRegistrosDoAno(db::Database& banco, int ano, Falhas& falha)
{
    db::Query q(banco);
    auto abrir = [&](const QString& sql, const db::Params& p = {}) { abrirConsulta(q, sql, p); };
    QStringList sequencias;
    abrir(kSqlSequencias);
    for (; !q.eof(); q.next())
        sequencias << q.field(0).asString();
    for (const QString& nome : sequencias) {
        const auto s = std::find_if(std::begin(kSequencias), std::end(kSequencias),
                                    [&](const SequenciaTabela& k) { return nome == QLatin1String(k.sequencia); });
        if (s == std::end(kSequencias)) {
            falha(QStringLiteral("sequencia"), QStringLiteral("Sequência %1 sem a tabela que ela numera").arg(nome));
            continue;
        }
        // Names from the database's catalogue and the fixed list.
        const std::int64_t valor =
            banco.value(QStringLiteral("select gen_id(%1, 0) from RDB$DATABASE").arg(nome)).asInteger();
        const std::int64_t maior = banco
                                       .value(QStringLiteral("select coalesce(max(%1), 0) from %2")
                                                  .arg(QLatin1String(s->coluna), QLatin1String(s->tabela)))
                                       .asInteger();
        if (valor < maior)
            falha(QStringLiteral("sequencia"), QStringLiteral("Sequência %1 em %2, abaixo do maior %3 de %4 (%5): a "
                                                              "próxima linha gravada pelo programa repetiria um %3")
                                                   .arg(nome)
                                                   .arg(valor)
                                                   .arg(QLatin1String(s->coluna), QLatin1String(s->tabela))
                                                   .arg(maior));
    }

    const int versaoFonte = versaoFonteDoExercicio(ano);
    abrir(kSqlFontesForaDoAno, {{"versao", versaoFonte}});
    for (; !q.eof(); q.next()) {
        const QString edicoes = q.field(2).isNull() ? QString() : q.field(2).asString().trimmed();
        falha(QStringLiteral("fonte"),
              QStringLiteral("%1 com a fonte '%2', que não está entre as fontes do ano (edição %3 de %4)%5")
                  .arg(q.field(0).asString(), q.field(1).asString().trimmed())
                  .arg(versaoFonte)
                  .arg(ano)
                  .arg(edicoes.isEmpty() ? QString() : QStringLiteral(": é da edição %1").arg(edicoes)));
    }

    const struct {
        int tipo;
        const char* nome;
    } leis[] = {{kTipoLeiLoa, "Lei Orçamentária (LOA, tipo 0)"}, {kTipoLeiLdo, "Lei de Diretrizes (LDO, tipo 2)"}};
    for (const auto& l : leis) {
        abrir(kSqlLeisPorTipo, {{"tipo", l.tipo}});
        const std::int64_t n = q.field(0).asInteger();
        if (n == 0 || (l.tipo == kTipoLeiLoa && n > 1))
            falha(QStringLiteral("leis"),
                  QStringLiteral("%1 cadastrada %2 vez(es): o ano pede uma").arg(QString::fromUtf8(l.nome)).arg(n));
        else if (l.tipo == kTipoLeiLoa && q.field(1).asCurrency() <= Currency())
            falha(QStringLiteral("leis"),
                  QStringLiteral("%1 sem o valor do orçamento (o limite dos decretos parte dele)")
                      .arg(QString::fromUtf8(l.nome)));
    }

    abrir(kSqlGestores);
    for (; !q.eof(); q.next()) {
        const QString cpf = q.field(2).asString().trimmed();
        if (cpf.size() != 11 || !ValidarCPF(cpf))
            falha(QStringLiteral("cpf"),
                  QStringLiteral("%1 com CPF do %2 '%3' inválido")
                      .arg(q.field(0).asString().trimmed(), q.field(1).asString().trimmed(), cpf));
    }
    if (banco.value(kSqlOrdenadores).asInteger() == 0)
        falha(QStringLiteral("cpf"), QStringLiteral("Nenhum órgão com ordenador de despesa (ORDENADOR 'S')"));

    abrir(kSqlRestosSemAnteriores);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("restos anteriores"),
              QStringLiteral("Restos a pagar %1/%2: liquidado em exercícios anteriores '%3' não fecha com os saldos "
                             "processado e não processado")
                  .arg(q.field(0).asString(), q.field(1).asString(),
                       q.field(2).isNull() ? QString() : q.field(2).asCurrency().format()));

    const struct {
        const char *codigo, *natureza, *oQue;
    } cobrancas[] = {{"3", "3", "dívida ativa de tributo"},
                     {"57", "24", "multas de tributo ou da sua dívida ativa"},
                     {"68", "24", "juros de mora de tributo ou da sua dívida ativa"}};
    for (const auto& c : cobrancas)
        if (banco
                .value(kSqlCobrancas, {{"versao", kVersaoReceitaFiscal},
                                       {"codigo", QString::fromLatin1(c.codigo)},
                                       {"natureza", QString::fromLatin1(c.natureza)}})
                .asInteger() == 0)
            falha(QStringLiteral("cobranca"),
                  QStringLiteral("Nenhuma arrecadação de %1 com natureza dessa cobrança na versão %2 da receita")
                      .arg(QString::fromUtf8(c.oQue))
                      .arg(kVersaoReceitaFiscal));
    if (banco.value(kSqlRestosDaDivida).asInteger() == 0)
        falha(QStringLiteral("restos da divida"),
              QStringLiteral("Nenhum resto a pagar de elemento da dívida (71 a 77, 91) liquidado e pago"));
    if (banco.value(kSqlRestosPagosComRetencao).asInteger() == 0)
        falha(QStringLiteral("restos com retencao"),
              QStringLiteral("Nenhum pagamento de restos a pagar com retenção (bruto acima do líquido)"));
    abrir(kSqlRestosPagosSemFechar);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("restos com retencao"),
              QStringLiteral("Pagamento %1 dos restos a pagar %2/%3: bruto %4 não é o líquido %5 mais as retenções %6")
                  .arg(q.field(0).asString(), q.field(1).asString(), q.field(2).asString(),
                       q.field(3).asCurrency().format(), q.field(4).asCurrency().format(),
                       q.field(5).asCurrency().format()));
    if (banco.value(kSqlEstornosLiqDaDivida).asInteger() == 0)
        falha(
            QStringLiteral("estorno da divida"),
            QStringLiteral("Nenhuma liquidação estornada de empenho da dívida (71 a 77, 91) com a dívida cadastrada"));

    abrir(kSqlEmpenhosSemDotacao);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("sem dotacao"), QStringLiteral("Empenho %1 sem a dotação %2 no orçamento do ano")
                                                 .arg(q.field(0).asString(), q.field(1).asString()));
    abrir(kSqlDotacoesSemValores, {{"ano", QString::number(ano)}});
    for (; !q.eof(); q.next())
        falha(QStringLiteral("dotacao sem valores"),
              QStringLiteral("Dotação %1 sem a proposta, a lei ou crédito algum").arg(q.field(0).asString()));
    abrir(kSqlSubelementosForaDoCadastro);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("subelemento"),
              QStringLiteral("%1 %2 do elemento %3 com o subelemento '%4', que não está cadastrado no elemento")
                  .arg(q.field(0).asString(), q.field(1).asString(), q.field(2).asString().mid(4, 2),
                       q.field(3).asString()));
}

} // namespace tavrin::gerador::conferencia
