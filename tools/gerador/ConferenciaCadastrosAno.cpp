// The year's check of its registries: the accounts, actions and units the
// journal, the monthly update and the reports read, and what the export
// files, the incorporation import and the next exercise's opening read.
#include "ConferenciaAnoInterno.h"

#include "CadastrosAno.h"
#include "LdoAberturaAno.h"

#include "core/CpfCnpj.h"
#include "db/Database.h"
#include "db/Query.h"
#include "execution/PagamentoEmpenho.h"
#include "shell/CadastroEmpresa.h"

#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace tavrin::gerador::conferencia {

namespace {

// The rule itself is judged in C++. The order by code makes the failures that are kept, at most
// five of the rule, the lowest codes at fault.
const QString kSqlAcoes = QStringLiteral(R"(select CODIGO, TIPO from TBACAO order by CODIGO)");

// Column order matters here: the reader joins columns 0 to 6 with dots to name the appropriation,
// takes the fonte from column 6 and the speciality from column 7.
const QString kSqlEspecialidades = QStringLiteral(R"(
select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, ESPECIALIDADE
  from TBLOADESPESAS where ANOLOA = :ano)");

// Every account, with the PCASP account it names and whether it takes
// entries, and whether its CODCONTA is in the older chart.
const QString kSqlContasPcasp = QStringLiteral(R"(
select p.CODIGO, p.CONTABIL_PCASP, c.ESCRITURACAO,
       (select count(*) from TBCONTABIL k where k.CODCONTA = p.CODCONTA)
  from TBPCONTAS p left join TBCONTABIL_PCASP c on c.CODIGO = p.CONTABIL_PCASP
 order by p.CODIGO)");

// The registries with an account of their own whose account is missing
// from the chart or takes no entries.
const QString kSqlCadastrosPcasp = QStringLiteral(R"(
select 'Obra ' || o.NUMERO, o.CONTABIL_PCASP from TBOBRA o
 where not exists (select 1 from TBCONTABIL_PCASP c where c.CODIGO = o.CONTABIL_PCASP and c.ESCRITURACAO = 'S')
union all
select 'Bem ' || b.CODIGO, b.CONTABIL_PCASP from TBBENS b
 where not exists (select 1 from TBCONTABIL_PCASP c where c.CODIGO = b.CONTABIL_PCASP and c.ESCRITURACAO = 'S')
union all
select 'Dívida ' || d.ID_DIVIDA, d.CONTABIL_PCASP from TBDIVIDACONSOLIDADA d
 where not exists (select 1 from TBCONTABIL_PCASP c where c.CODIGO = d.CONTABIL_PCASP and c.ESCRITURACAO = 'S')
union all
select 'Juros ' || j.ID, j.CONTABIL_PCASP from TBJUROS_DIVIDA j
 where not exists (select 1 from TBCONTABIL_PCASP c where c.CODIGO = j.CONTABIL_PCASP and c.ESCRITURACAO = 'S'))");

// NREC codes the monthly update looks for: the forecast by revenue
// category, the fixed control codes and the commitments by expense category.
const QString kSqlNrecsProcurados = QStringLiteral(R"(
select distinct substring(CODIGO from 1 for 2) || '77000000' from TBLOARECEITA where ANOLOA = :ano
union
select distinct substring(NDESP from 1 for 2) || '22000000' from TBLOADESPESAS where ANOLOA = :ano)");

// These codes do not depend on the budget, so they are added to the ones kSqlNrecsProcurados
// derives, and the whole list is looked up in TBPCONTAS by NREC.
const char* const kNrecsFixos[] = {"9966000000", "4055000000", "4155000000", "4255000000",
                                   "4355000000", "4455000000", "4655000000", "4755000000"};

// Runs once per code looked for. Counting makes an absent code answer 0 instead of an empty
// result, and several accounts under one code still pass.
const QString kSqlContaPorNrec = QStringLiteral(R"(select count(*) from TBPCONTAS where NREC = :nrec)");

// The distinct gives one failure per function, however many appropriations use it. A function
// counts as covered when at least one account carries it in FUNCAO.
const QString kSqlFuncoesSemConta = QStringLiteral(R"(
select distinct d.FUNCAO from TBLOADESPESAS d
 where d.ANOLOA = :ano and not exists (select 1 from TBPCONTAS p where p.FUNCAO = d.FUNCAO))");

// One flagged account is enough: the check fails only on a count of zero.
const QString kSqlContasRpExercicio = QStringLiteral(R"(select count(*) from TBPCONTAS where RPEXERCICIO = 'S')");

// Budget receipts whose revenue account is of another revenue code.
const QString kSqlReceitasForaDaConta = QStringLiteral(R"(
select c.CODIGO, c.CODRECEITA, p.CODIGO from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CHAVE
 where c.RD = 1 and c.OE = 1 and c.CODRECEITA <> p.NREC)");

// Commitments naming a work, asset, procurement or agreement that is not
// registered, or a procurement the creditor did not take part in.
const QString kSqlEmpenhosSemCadastro = QStringLiteral(R"(
select e.NEMP,
       iif(e.OBRA = 'S' and not exists (select 1 from TBOBRA o where o.NUMERO = e.NUMEROOBRA), 1, 0),
       iif(e.BENS = 'S' and not exists (select 1 from TBBENS b where b.CODIGO = e.NUMEROBENS), 1, 0),
       iif(e.NUMEROLICI is not null and not exists (select 1 from TBLICIFORNEC f
             where f.NUMERO = e.NUMEROLICI and f.TIPOLICI = e.TPLICI and f.UND_GESTORA = e.UND_GESTORA_LICI
               and f.FORNECEDOR = e.FORNECEDOR), 1, 0),
       iif(e.CONVENIO is not null and not exists (select 1 from TBCONVENIO v where v.NUMERO = e.CONVENIO), 1, 0)
  from TBEMPENHO e
 where (e.OBRA = 'S' and not exists (select 1 from TBOBRA o where o.NUMERO = e.NUMEROOBRA))
    or (e.BENS = 'S' and not exists (select 1 from TBBENS b where b.CODIGO = e.NUMEROBENS))
    or (e.NUMEROLICI is not null and not exists (select 1 from TBLICIFORNEC f
          where f.NUMERO = e.NUMEROLICI and f.TIPOLICI = e.TPLICI and f.UND_GESTORA = e.UND_GESTORA_LICI
            and f.FORNECEDOR = e.FORNECEDOR))
    or (e.CONVENIO is not null and not exists (select 1 from TBCONVENIO v where v.NUMERO = e.CONVENIO)))");

// Each participant's commitments of a procurement (net of annulments)
// against its contracts and amendments, as the commitment form limits them.
const QString kSqlLicitacoesAcimaDoContrato = QStringLiteral(R"(
select NUMERO, FORNECEDOR, LIMITE, EMPENHADO from (
select f.NUMERO, f.FORNECEDOR,
       coalesce(f.VALOR, 0) - coalesce(f.VALOR_ANO_ANTERIOR, 0)
         + (select coalesce(sum(a.VALOR), 0) from TBADITIVOLICI a
             where a.LICITACAO = f.NUMERO and a.TIPOLICI = f.TIPOLICI and a.UND_GESTORA = f.UND_GESTORA
               and a.FORNECEDOR = f.FORNECEDOR) LIMITE,
       (select coalesce(sum(e.VALOR), 0) from TBEMPENHO e
         where e.NUMEROLICI = f.NUMERO and e.TPLICI = f.TIPOLICI and e.UND_GESTORA_LICI = f.UND_GESTORA
           and e.FORNECEDOR = f.FORNECEDOR)
       - (select coalesce(sum(a.VALOR), 0) from TBESTORNOEMP a join TBEMPENHO e on e.NEMP = a.EMPENHO
           where e.NUMEROLICI = f.NUMERO and e.TPLICI = f.TIPOLICI and e.UND_GESTORA_LICI = f.UND_GESTORA
             and e.FORNECEDOR = f.FORNECEDOR) EMPENHADO
  from TBLICIFORNEC f) x
 where EMPENHADO > LIMITE)");

// The managing units the form would refuse or the MSC could not name:
// without one of the form's powers, or without a seven-digit municipality.
const QString kSqlUnidadesSemPoder = QStringLiteral(R"(
select UND_GESTORA, coalesce(MSC_PO, ''), coalesce(CODMUNICIPIO, '') from TBEMPRESA
 where coalesce(MSC_PO, '') not in (%1) or char_length(trim(coalesce(CODMUNICIPIO, ''))) <> 7
 order by UND_GESTORA)");

// Units without the address the SEFIP file carries for the unit and for its
// responsible party: street, number, district and a CEP of eight digits.
const QString kSqlUnidadesSemEndereco = QStringLiteral(R"(
select UND_GESTORA from TBEMPRESA
 where trim(coalesce(RUA, '')) = '' or trim(coalesce(NUMERO, '')) = '' or trim(coalesce(BAIRRO, '')) = ''
    or char_length(trim(coalesce(CEP, ''))) <> 8 or trim(coalesce(RUARESP, '')) = ''
    or trim(coalesce(NUMERORESP, '')) = '' or trim(coalesce(BAIRRORESP, '')) = ''
    or char_length(trim(coalesce(CEPRESP, ''))) <> 8
 order by UND_GESTORA)");

// What else the SEFIP file declares of each unit: the responsible party's
// CNPJ, the SAT/RAT rate and the FPAS, which must name a row of TFPAS.
const QString kSqlUnidadesDaSefip = QStringLiteral(R"(
select e.UND_GESTORA, trim(coalesce(e.CNPJRESP, '')), e.ALICSAT, trim(coalesce(e.FPAS, '')),
       (select count(*) from TFPAS f where f.CODFPA = e.FPAS)
  from TBEMPRESA e order by e.UND_GESTORA)");

// Work groups none of whose órgãos is a "Grupo Distinto": the login and
// "Mudar Grupo de Trabalho" list only those.
const QString kSqlGruposSemOrgaoDistinto = QStringLiteral(R"(
select GRUPO_CONT from TBORGAO group by GRUPO_CONT having max(coalesce(AUTARQUIA, 'N')) <> 'S' order by GRUPO_CONT)");

// A single interest row satisfies the rule for its debt; amounts and periods are not compared
// here.
const QString kSqlDividasSemJuros = QStringLiteral(R"(
select d.ID_DIVIDA from TBDIVIDACONSOLIDADA d
 where not exists (select 1 from TBJUROS_DIVIDA j where j.ID_DIVIDA = d.ID_DIVIDA))");

// What the SEFIP and DIRF files read of creditors and payments.
const QString kSqlPrestadores = QStringLiteral(R"(
select f.CODIGO, f.PISPASEP, f.TIPOCREDOR,
       iif(f.CATEGORIA is not null and not exists (select 1 from TBCATEGORIA_TRAB c where c.CODIGO = f.CATEGORIA), 1, 0),
       iif(f.CBO is not null and not exists (select 1 from TBCBOSEFIP b where b.CODIGO = f.CBO), 1, 0)
  from TBFORNEC f
 where f.PISPASEP is not null or f.CATEGORIA is not null or f.CBO is not null)");

// The inner join restricts this to payments whose NEMP finds a commitment, since the nature in
// NDESP decides whether bases may be filled. The three bases must stay in columns 2 to 4, which
// the reader loops over.
const QString kSqlBasesSefip = QStringLiteral(R"(
select c.ID, e.NDESP, c.VIBINSS, c.VIBIRRF, c.VIBRPPS from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP
 where c.RD = 2 and c.OE = 1)");

// Withholding rows whose key (CHAVE) is not a withholding account, and
// reversals of a withholding on another account or amount.
const QString kSqlRetencoesSemChave = QStringLiteral(R"(
select c.CODIGO, c.CHAVE from TBCAIXA c
 where c.RETENCAO = 'S' and not exists (select 1 from TBPCONTAS p where p.CODIGO = c.CHAVE and p.RETENCAO <> '0'))");

// ESTORNO_ID holds the ID of the row being reversed. The amounts are compared as equal, so a
// reversal carries the same sign as its withholding. CHAVE uses "is distinct from" because a null
// on one side alone must count as a difference, which <> would not report.
const QString kSqlEstornosDeRetencao = QStringLiteral(R"(
select e.CODIGO, r.CODIGO from TBCAIXA e join TBCAIXA r on r.ID = e.ESTORNO_ID
 where e.RD = 1 and e.TPLANCAMENTO = 2 and r.RETENCAO = 'S'
   and (e.CHAVE is distinct from r.CHAVE or e.VALOR <> r.VALOR or e.CODCONTA <> r.CODCONTA))");

// The LDO sets by report code and group.
const QString kSqlLdo = QStringLiteral(R"(
select RELATORIO, GRUPO, SEQUENCIA, VALOR01, VALOR04 from TBLDO order by RELATORIO, GRUPO, SEQUENCIA)");

// Incorporated bodies: a single-digit work group, a managing unit of their
// own, and bank accounts in the block of their digit.
const QString kSqlIncorporados = QStringLiteral(R"(
select o.CODIGO, o.GRUPO_CONT, (select count(*) from TBEMPRESA u where u.UND_GESTORA = o.UND_GESTORA)
  from TBORGAO o where o.INCORPORADO = 'S')");

// The block of a body is its group times 10000, plus up to 9999: group 3 owns accounts 30000 to
// 39999, so 29999 and 40000 are at fault. An account belongs to the body through GRUPO_CONTA.
const QString kSqlContasForaDoBloco = QStringLiteral(R"(
select p.CODIGO, o.CODIGO, o.GRUPO_CONT from TBPCONTAS p join TBORGAO o on o.GRUPO_CONT = p.GRUPO_CONTA
 where o.INCORPORADO = 'S' and (p.CODIGO < o.GRUPO_CONT * 10000 or p.CODIGO > o.GRUPO_CONT * 10000 + 9999))");

// The previous exercise's movement as the imports write it: bank accounts
// (TIPO 1) under their work group's managing unit, extra-budget accounts
// (TIPO 2), months of the previous exercise, one row per key.
const QString kSqlMovimentoAnterior = QStringLiteral(R"(
select m.CODIGO, m.PCONTAS, m.MMAA, m.TIPO, m.UND_GESTORA, p.TIPOCONTA, p.ACEITALAN, p.EXTRAORC,
       (select count(*) from TBORGAO o where o.UND_GESTORA = m.UND_GESTORA
           and (m.TIPO <> 1 or o.GRUPO_CONT = p.GRUPO_CONTA))
  from TBMOVEXERCANT m left join TBPCONTAS p on p.CODIGO = m.PCONTAS)");

// The converter account of net equity the opening rows are written against.
const int kContaConversora = 206;

// The converter as the chart's window keeps one: "7 - Interferencial",
// "Conta de Transferência" 0, on PCASP 237110200, with its fontes.
const QString kSqlConversora = QStringLiteral(R"(
select CONTABIL_PCASP, TIPOCONTA, coalesce(TRANSFERENCIA, 0),
       (select count(*) from TBTPPAGO f where f.PCONTAS = p.CODIGO and f.ATIVA = 'S')
  from TBPCONTAS p where CODIGO = :conta)");

// The converter may stand on either side of an opening row, as CODCONTA or as CHAVE. A row is at
// fault when both sides name other accounts.
const QString kSqlAberturasSemConversora = QStringLiteral(R"(
select CODIGO from TBCAIXA where RD = 0 and OE = 0 and CODCONTA <> :conta and CHAVE <> :conta)");

} // namespace

// The registries the journal, the monthly update and the reports read.
void conferirCadastros(db::Database& banco, int ano, Falhas& falha)
{
    // One query object serves the whole function. Opening the next statement replaces the current
    // one, so a loop must be done with its rows before abrir is called again; lookups in between
    // go through banco.value.
    db::Query q(banco);
    // The empty default parameters are for the statements without placeholders.
    auto abrir = [&](const QString& sql, const db::Params& p = {}) { abrirConsulta(q, sql, p); };
    abrir(kSqlAcoes);
    for (; !q.eof(); q.next()) {
        const QString codigo = q.field(0).asString(), tipo = q.field(1).asString();
        // A leading 0 in the code marks the special actions, so the code has to be kept as text:
        // as a number the zero would be lost.
        const bool especial = codigo.startsWith(u'0');
        // Comparing the two conditions with != enforces the rule both ways: code 0001 of kind P
        // fails, and so does 2001 of kind E. The list test comes in addition, because 2001 of kind
        // X would satisfy the comparison alone.
        if (!QStringList{"P", "A", "E"}.contains(tipo) || especial != (tipo == u"E"))
            falha(QStringLiteral("acao"), QStringLiteral("Ação %1 com tipo '%2'").arg(codigo, tipo));
    }
    abrir(kSqlEspecialidades, {{"ano", QString::number(ano)}});
    for (; !q.eof(); q.next()) {
        const QString fonte = q.field(6).asString();
        // The null test stands apart so that an appropriation without a speciality fails whatever
        // number asInt gives for it, even if that number matched the fonte's.
        if (q.field(7).asInt() != especialidadeDaFonte(fonte) || q.field(7).isNull()) {
            QStringList k;
            for (int i = 0; i < 7; ++i)
                k << q.field(i).asString();
            falha(QStringLiteral("especialidade"), QStringLiteral("Dotação %1 com especialidade %2 para a fonte %3")
                                                       .arg(k.join(u'.'), q.field(7).asString(), fonte));
        }
    }
    abrir(kSqlContasPcasp);
    for (; !q.eof(); q.next()) {
        // The left join leaves ESCRITURACAO null when the PCASP code is not in the chart, so this
        // one comparison catches both an unknown account and one that takes no entries.
        if (q.field(2).asString() != u"S")
            falha(QStringLiteral("pcasp"), QStringLiteral("Conta %1 sem conta PCASP que aceite lançamentos ('%2')")
                                               .arg(q.field(0).asString(), q.field(1).asString()));
        // Independent of the test above: one account can fail both, and each rule name has its own
        // limit of five lines in Falhas.
        if (q.field(3).asInteger() == 0)
            falha(QStringLiteral("contabil"),
                  QStringLiteral("Conta %1 sem a sua conta contábil em TBCONTABIL").arg(q.field(0).asString()));
    }
    // These failures share the rule name "pcasp" with the accounts above, and so its limit: after
    // five faulty accounts, the first registry at fault yields just the line saying that more were
    // omitted.
    abrir(kSqlCadastrosPcasp);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("pcasp"), QStringLiteral("%1 sem conta PCASP que aceite lançamentos ('%2')")
                                           .arg(q.field(0).asString(), q.field(1).asString()));

    // The codes are gathered before they are looked up, which puts the derived and the fixed ones
    // through the same test.
    QStringList nrecs;
    // The query builds each code from the first two digits of the budget's own: a revenue code
    // starting with 11 asks for 1177000000, a nature starting with 33 for 3322000000. A new
    // category in the budget therefore needs its control account in the chart too.
    abrir(kSqlNrecsProcurados, {{"ano", QString::number(ano)}});
    for (; !q.eof(); q.next())
        nrecs << q.field(0).asString();
    for (const char* n : kNrecsFixos)
        nrecs << QString::fromLatin1(n);
    for (const QString& nrec : nrecs)
        if (banco.value(kSqlContaPorNrec, {{"nrec", nrec}}).asInteger() == 0)
            falha(QStringLiteral("controle"), QStringLiteral("Falta a conta de controle de receita %1").arg(nrec));
    // Same rule name as the control codes above, so functions without an account count towards the
    // same five lines.
    abrir(kSqlFuncoesSemConta, {{"ano", QString::number(ano)}});
    for (; !q.eof(); q.next())
        falha(QStringLiteral("controle"), QStringLiteral("Falta a conta da função %1").arg(q.field(0).asString()));
    if (banco.value(kSqlContasRpExercicio).asInteger() == 0)
        falha(QStringLiteral("controle"), QStringLiteral("Falta a conta de empenhos a pagar (RPEXERCICIO 'S')"));

    // The receipt is compared through the account its CHAVE names: the code on the cash row must
    // be that account's NREC.
    abrir(kSqlReceitasForaDaConta);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("receita"), QStringLiteral("Receita %1 do movimento %2 na conta %3 de outro código")
                                             .arg(q.field(1).asString(), q.field(0).asString(), q.field(2).asString()));

    // The where clause repeats the four conditions of the flag columns, so a returned row has at
    // least one flag set and the list built below is not empty. A change to one condition has to
    // be made in both places.
    abrir(kSqlEmpenhosSemCadastro);
    for (; !q.eof(); q.next()) {
        // Gathers what one commitment lacks into a single failure, so a commitment with several
        // gaps uses one of the rule's five lines.
        QStringList faltam;
        const char* const nomes[] = {"obra", "bem", "licitação com o credor", "convênio"};
        // The names follow the order of the flag columns 1 to 4. Flags 1, 0, 1, 0 read "obra,
        // licitação com o credor".
        for (int i = 0; i < 4; ++i)
            if (q.field(1 + i).asInt() == 1)
                faltam << QString::fromUtf8(nomes[i]);
        falha(QStringLiteral("cadastro"), QStringLiteral("Empenho %1 aponta para %2 não cadastrado")
                                              .arg(q.field(0).asString(), faltam.join(QStringLiteral(", "))));
    }
    // The limit is the participant's value, less the earlier year's part, plus its amendments.
    // With 100.000 of value, 30.000 of the earlier year and 10.000 of amendments it is 80.000:
    // commitments of 85.000 with 5.000 annulled just pass, and one cent more fails.
    abrir(kSqlLicitacoesAcimaDoContrato);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("contrato"),
              QStringLiteral("Licitação %1: empenhado %2 ao fornecedor %3 acima do contrato %4")
                  .arg(q.field(0).asString(), dinheiro(q.field(3).asCurrency()), q.field(1).asString(),
                       dinheiro(q.field(2).asCurrency())));
    // Quoted literals for the "in (%1)" of kSqlUnidadesSemPoder, opened further down. They are
    // written into the SQL because the number of items varies with kPoderesOrgao; the first five
    // characters of each item are what MSC_PO is compared with.
    QStringList poderes;
    for (const QString& p : kPoderesOrgao)
        poderes << u'\'' + p.left(5) + u'\'';
    // The CEP is measured after trimming and must be exactly eight characters long, so one stored
    // with its hyphen, nine characters, is reported.
    abrir(kSqlUnidadesSemEndereco);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("endereco"),
              QStringLiteral("Unidade gestora %1 sem o endereço (rua, número, bairro e CEP) que a SEFIP leva")
                  .arg(q.field(0).asString()));
    abrir(kSqlUnidadesDaSefip);
    for (; !q.eof(); q.next()) {
        const QString cnpj = q.field(1).asString();
        // Both bounds are exclusive and a null rate fails: 3,00 passes, while 0 and 10,00 do not.
        const bool rat = !q.field(2).isNull() && q.field(2).asCurrency() > Currency() &&
                         q.field(2).asCurrency() < Currency::fromUnits(10);
        // The three conditions share one failure, whose text shows the three values found, so a
        // unit appears once even when more than one of them is wrong.
        if (!ValidarCNPJ(cnpj) || !rat || q.field(4).asInteger() == 0)
            falha(QStringLiteral("sefip da unidade"),
                  QStringLiteral("Unidade gestora %1 com CNPJ do responsável '%2', alíquota SAT/RAT '%3' e FPAS '%4': "
                                 "a geração da SEFIP pede um CNPJ válido, uma alíquota acima de 0 e abaixo de 10 e um "
                                 "FPAS da tabela TFPAS")
                      .arg(q.field(0).asString(), cnpj,
                           q.field(2).isNull() ? QString() : q.field(2).asCurrency().format(), q.field(3).asString()));
    }
    // The query's max works as "at least one", because 'S' sorts after 'N': a group whose órgãos
    // hold N, N and S passes. A null AUTARQUIA counts as N.
    abrir(kSqlGruposSemOrgaoDistinto);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("grupo distinto"),
              QStringLiteral("Grupo de trabalho %1 sem órgão de \"Grupo Distinto\" = \"Sim\": \"Mudar Grupo de "
                             "Trabalho\" não o oferece")
                  .arg(q.field(0).asString()));
    // Here the quoted list takes the place of %1. A null MSC_PO is read as an empty text, so such
    // a unit is compared with the list like the others instead of dropping out of the result.
    abrir(kSqlUnidadesSemPoder.arg(poderes.join(u',')));
    for (; !q.eof(); q.next())
        falha(QStringLiteral("unidade"), QStringLiteral("Unidade gestora %1 com Poder/Orgão '%2' e município '%3'")
                                             .arg(q.field(0).asString(), q.field(1).asString(), q.field(2).asString()));
    // Looks from the debt to its interest; the PCASP account of the interest rows was already
    // tested with the registries above.
    abrir(kSqlDividasSemJuros);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("juros"), QStringLiteral("Dívida %1 sem juros").arg(q.field(0).asString()));
}

// What the export files, the incorporation import and the opening of the
// next exercise read: service providers, SEFIP bases and withholding keys,
// the LDO sets, incorporated bodies, the previous exercise's movement and
// the converter account.
void conferirArquivosExternos(db::Database& banco, int ano, Falhas& falha)
{
    db::Query q(banco);
    auto abrir = [&](const QString& sql, const db::Params& p = {}) { abrirConsulta(q, sql, p); };
    // Remembers the numbers met so far across the loop over the creditors, to find one that is
    // used twice.
    std::set<QString> pisVistos;
    abrir(kSqlPrestadores);
    for (; !q.eof(); q.next()) {
        const QString codigo = q.field(0).asString(), pis = q.field(1).asString();
        // The query also returns creditors that have just a category or a CBO, so the number may
        // be absent; its three tests are then skipped and the table test below still runs.
        if (!pis.isEmpty()) {
            bool valido = false;
            try {
                // The length is tested first, so ValidarPIS is called with eleven characters or
                // not at all. If it throws std::invalid_argument, valido stays false and the
                // creditor is reported instead of the exception ending the check.
                valido = pis.size() == 11 && ValidarPIS(pis);
            } catch (const std::invalid_argument&) {}
            if (!valido)
                falha(QStringLiteral("pis"),
                      QStringLiteral("Credor %1 com PIS/PASEP %2 de dígito inválido").arg(codigo, pis));
            // The insertion fails when the number is already in the set, so the failure is raised
            // at the second creditor and later ones, not at the first.
            if (!pisVistos.insert(pis).second)
                falha(QStringLiteral("pis"), QStringLiteral("PIS/PASEP %1 em mais de um credor").arg(pis));
            // Here a creditor with a PIS/PASEP has to be a natural person, which is TIPOCREDOR 1.
            if (q.field(2).asString() != u"1")
                falha(QStringLiteral("pis"),
                      QStringLiteral("Credor %1 com PIS/PASEP sem ser pessoa física").arg(codigo));
        }
        // The flags come from the query, which sets them when a code is filled but not in its
        // table; a null category or CBO is not an error.
        if (q.field(3).asInt() == 1 || q.field(4).asInt() == 1)
            falha(QStringLiteral("sefip"),
                  QStringLiteral("Credor %1 com categoria ou CBO fora das tabelas da SEFIP").arg(codigo));
    }
    abrir(kSqlBasesSefip);
    for (; !q.eof(); q.next()) {
        // Just the nature is filled in, so that temBaseSefip decides from it which elements take a
        // base and the rule is not written a second time here.
        SituacaoEmpenho e;
        e.ndesp = q.field(1).asString();
        for (int i = 2; i < 5; ++i) {
            // Null and zero are told apart on purpose: where the element takes no base the column
            // must be null, and a stored 0 is already a failure.
            const bool vazio = q.field(i).isNull();
            const Currency v = q.field(i).asCurrency();
            // Where a base is allowed it may be null or anything from 0 to 100, both included. The
            // test runs per column, so one payment can give up to three failures.
            if ((!e.temBaseSefip() && !vazio) || v < Currency() || v > Currency::fromUnits(100))
                falha(QStringLiteral("basesefip"),
                      QStringLiteral("Pagamento %1 do elemento %2 com base da SEFIP %3: o formulário não a grava")
                          .arg(q.field(0).asString(), e.ndesp.left(6), v.format()));
        }
    }
    // A withholding with a null CHAVE is reported as well, since no account matches it in the
    // subquery.
    abrir(kSqlRetencoesSemChave);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("chave"),
              QStringLiteral("Retenção do movimento %1 sem a chave da conta de retenção ('%2')")
                  .arg(q.field(0).asString(), q.field(1).asString()));
    // Shares the rule name "chave" with the rows above, and therefore the limit of five lines.
    abrir(kSqlEstornosDeRetencao);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("chave"), QStringLiteral("Estorno %1 da retenção do movimento %2 em outra conta ou valor")
                                           .arg(q.field(0).asString(), q.field(1).asString()));

    // LDO: every report code with its rows, the goals of the reference year
    // those of the budget, and the new continuing expenses within the margin.
    std::map<std::tuple<int, int, int>, std::pair<Currency, Currency>> ldo;
    // Loads the sets into a map keyed by report, group and sequence, with VALOR01 as first and
    // VALOR04 as second. The tests below can then compare lines of different reports without
    // further queries.
    abrir(kSqlLdo);
    for (; !q.eof(); q.next())
        ldo[{q.field(0).asInt(), q.field(1).asInt(), q.field(2).asInt()}] = {q.field(3).asCurrency(),
                                                                             q.field(4).asCurrency()};
    // Looks for the first key at or after sequence 0 of the group, then confirms that it still
    // belongs there. If report 4 had group 2 but no group 1, the search for group 1 would land on
    // a row of group 2 and answer false.
    auto tem = [&](int relatorio, int grupo) {
        const auto i = ldo.lower_bound({relatorio, grupo, 0});
        return i != ldo.end() && std::get<0>(i->first) == relatorio && std::get<1>(i->first) == grupo;
    };
    // The report codes and the groups each must have; one row is enough for a group to count as
    // present.
    for (const auto& [relatorio, grupos] : std::vector<std::pair<int, std::vector<int>>>{{1, {1}},
                                                                                         {2, {1}},
                                                                                         {3, {1}},
                                                                                         {4, {1, 2}},
                                                                                         {5, {1}},
                                                                                         {6, {1, 2}},
                                                                                         {7, {1, 2, 3}},
                                                                                         {8, {1}},
                                                                                         {9, {1}},
                                                                                         {99, {1}}})
        for (int grupo : grupos)
            if (!tem(relatorio, grupo))
                falha(QStringLiteral("ldo"),
                      QStringLiteral("LDO sem o relatório %1 grupo %2").arg(relatorio).arg(grupo));
    const db::Params doAno{{"ano", QString::number(ano)}};
    // The two budget totals come from the same year and are what the LDO's annual goals have to
    // equal, to the cent.
    const Currency receita = banco.value(kSqlReceitaPrevista, doAno).asCurrency();
    const Currency despesa = banco.value(kSqlDespesaFixada, doAno).asCurrency();
    // A line that is not in the map reads as a pair of zeros, so the comparisons below need no
    // test for presence. It uses find because operator[] would add the absent line to the map.
    auto valor = [&](int relatorio, int grupo, int seq) {
        const auto i = ldo.find({relatorio, grupo, seq});
        return i == ldo.end() ? std::pair<Currency, Currency>{} : i->second;
    };
    if (valor(2, 1, 1).first != receita || valor(2, 1, 3).first != despesa)
        falha(QStringLiteral("ldo"), QStringLiteral("Metas anuais da LDO (receita %1, despesa %2) diferem do orçamento "
                                                    "(receita %3, despesa %4)")
                                         .arg(valor(2, 1, 1).first.format(), valor(2, 1, 3).first.format(),
                                              receita.format(), despesa.format()));
    for (int seq = 1; seq <= 7; ++seq)
        if (valor(4, 1, seq).second != valor(2, 1, seq).first)
            falha(QStringLiteral("ldo"),
                  QStringLiteral("Metas comparadas da LDO: linha %1 do ano de referência difere das metas anuais")
                      .arg(seq));
    const Currency margem = valor(9, 1, 1).first - valor(9, 1, 2).first - valor(9, 1, 3).first + valor(9, 1, 4).first;
    if (valor(9, 1, 5).first > margem)
        falha(QStringLiteral("ldo"), QStringLiteral("Novas DOCC %1 acima da margem bruta %2")
                                         .arg(valor(9, 1, 5).first.format(), margem.format()));

    // The group has to be 1 to 9 because the account block is that digit times 10000; the third
    // column counts the managing units with the body's code, and zero means it has none.
    abrir(kSqlIncorporados);
    for (; !q.eof(); q.next())
        if (q.field(1).asInt() < 1 || q.field(1).asInt() > 9 || q.field(2).asInt() == 0)
            falha(QStringLiteral("incorporado"),
                  QStringLiteral("Órgão incorporado %1 sem grupo de um dígito ou sem a sua unidade gestora")
                      .arg(q.field(0).asString()));
    // The message names the block by its first account: group 3 prints as 30000.
    abrir(kSqlContasForaDoBloco);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("incorporado"),
              QStringLiteral("Conta %1 do órgão incorporado %2 fora do bloco %3")
                  .arg(q.field(0).asString(), q.field(1).asString(), q.field(2).asString() + QStringLiteral("0000")));

    // The key is account, month, managing unit and type, so the same account and month may appear
    // again under another unit or type.
    std::set<std::tuple<int, QString, QString, int>> chaves;
    abrir(kSqlMovimentoAnterior);
    // MMAA is compared as text from its third character on: in a check of 2021, "032020" leaves
    // "2020" and passes. The two month digits are not tested here.
    const QString anterior = QString::number(ano - 1);
    for (; !q.eof(); q.next()) {
        const int tipo = q.field(3).asInt();
        const QString mmaa = q.field(2).asString();
        // A type 1 row needs a bank account (TIPOCONTA 1) that accepts entries, a type 2 row an
        // account with EXTRAORC filled and not zero; other types fail. An account absent from
        // TBPCONTAS comes as nulls through the left join and fails too.
        const bool conta = tipo == 1   ? q.field(5).asString() == u"1" && q.field(6).asString() == u"S"
                           : tipo == 2 ? !q.field(7).isNull() && q.field(7).asInt() != 0
                                       : false;
        // The insertion stands last because || stops at the first true condition: a row already at
        // fault does not enter its key, and so does not make a later good row look like a
        // duplicate. Column 8 counts the órgãos of the unit and, for type 1, of the account's
        // group too.
        if (!conta || mmaa.mid(2) != anterior || q.field(8).asInt() == 0 ||
            !chaves.insert({q.field(1).asInt(), mmaa, q.field(4).asString(), tipo}).second)
            falha(QStringLiteral("exercant"),
                  QStringLiteral("Movimento do exercício anterior %1 (conta %2, %3, tipo %4, unidade %5) fora do que "
                                 "a importação grava")
                      .arg(q.field(0).asString(), q.field(1).asString(), mmaa)
                      .arg(tipo)
                      .arg(q.field(4).asString()));
    }
    // The constant 206 is the account that the messages print as 0206.
    abrir(kSqlConversora, {{"conta", kContaConversora}});
    // The end of the result is tested first, as without a row there is no field to read. An
    // account outside PCASP group 23 is treated as no converter at all; the details are examined
    // in the other branch, so at most one failure comes from here.
    if (q.eof() || !q.field(0).asString().startsWith(u"23"))
        falha(QStringLiteral("conversora"), QStringLiteral("Falta a conta conversora 0206 do patrimônio líquido"));
    else if (q.field(0).asString() != u"237110200" || q.field(1).asString() != u"7" || q.field(2).asInt() != 0 ||
             q.field(3).asInt() == 0)
        falha(QStringLiteral("conversora"),
              QStringLiteral("Conversora 0206 na conta PCASP %1, tipo '%2', transferência %3, %4 fonte(s): a "
                             "importação pede 237110200, \"7 - Interferencial\", transferência 0 e uma fonte")
                  .arg(q.field(0).asString(), q.field(1).asString())
                  .arg(q.field(2).asInt())
                  .arg(q.field(3).asInt()));
    // Runs whether or not the converter itself passed. Both tests use the rule name "conversora",
    // so they share its limit of five lines.
    abrir(kSqlAberturasSemConversora, {{"conta", kContaConversora}});
    for (; !q.eof(); q.next())
        falha(QStringLiteral("conversora"),
              QStringLiteral("Abertura %1 sem a conta conversora 0206").arg(q.field(0).asString()));
}

} // namespace tavrin::gerador::conferencia
