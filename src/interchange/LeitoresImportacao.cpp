#include "interchange/LeitoresImportacao.h"

#include "interchange/LeituraImportacao.h"

#include "core/Contexto.h"

#include "interchange/ConferenciaImportacao.h"
#include "interchange/Incorporacao.h"
#include "registries/CadastrarReceitaInexistente.h"
#include "shell/ContasControle.h"
#include "treasury/LancamentoCaixa.h"

#include "db/DbError.h"

#include <QDate>
#include <QDir>
#include <memory>

using namespace Qt::StringLiterals;

namespace tavrin::intercambio {

namespace {

using namespace leitura;

// The texts the receipt, transfer and extra-budget expense windows write
// empty where nothing was typed (the file carries an empty field as it
// carries a null): the row comes back as its window wrote it. A
// withholding and a restos payment keep their nulls.
void textosDaJanelaCaixa(LinhaImportada& x)
{
    const auto numero = [&](const char* coluna) {
        const db::Value v = valorImportado(x, QString::fromLatin1(coluna));
        return v.isNull() ? -1 : v.asInt();
    };
    const int rd = numero("RD"), oe = numero("OE");
    if (textoImportado(x, u"RETENCAO").trimmed() != u"N")
        return;
    if (!(rd == 1 || rd == 3 || (rd == 2 && oe == 2 && valorImportado(x, u"NEMP_RP").isNull())))
        return;
    const auto vazio = [&](const QString& coluna, bool quando) {
        if (quando && valorImportado(x, coluna).isNull())
            definirImportado(x, coluna, db::Value(u""_s));
    };
    vazio(u"DOC_DEBAUT"_s, true);
    vazio(u"COMPLEMENTO"_s, true);
    vazio(u"DOC"_s, (rd == 1 && oe == 1) || rd == 3);
    vazio(u"CHEQUE"_s, oe == 2 || rd == 3);
}

// The heading over a reader's fault: what is wrong, by the fault.
QString tituloFalhaLeitura(const std::exception& e)
{
    if (const auto* f = dynamic_cast<const FalhaLeituraImportacao*>(&e))
        return f->titulo;
    if (dynamic_cast<const ArquivoImportacaoAusente*>(&e))
        return kArquivoImportacaoNaoEncontrado;
    if (dynamic_cast<const db::DbError*>(&e))
        return kLinhaImportacaoRecusada;
    return kErroLeituraImportacao;
}

// A file of the competência's rows that the deletion keeps: its rows are
// matched by their key among the rows of the competência (MMAA), the columns
// the record lacks keep the year's values, and the competência's rows the
// file no longer brings are deleted at its end.
void escoparCompetencia(const LeituraImportacao& l, RegraArquivo& r)
{
    r.tabelaInteira = true;
    r.escopo = u"MMAA = :comp"_s;
    r.escopoParametros = {{u"comp"_s, l.parametros().opcoes.competencia}};
}

bool importarOrcamento(LeituraImportacao& l)
{
    // The commitments' numbers are looked at first: a refusal names their file.
    const OpcoesImportacao& o = l.parametros().opcoes;
    const QString empenhos = nomeArquivoIntercambio(o.unidadeGestora, u"EMPENHO", o.competencia);
    l.posicionar(empenhos, 0);
    // Before them, a row of another month (that month's file renamed into
    // this set, whose numbers its own month stored) is refused by its line
    // and month, as the reader refuses any file's.
    if (l.parametros().modo == ModoImportacao::Competencia)
        if (const auto fora = linhaDeOutraCompetencia(
                u"EMPENHO"_s, bytesArquivoImportacao(QDir(o.pasta).filePath(empenhos)), o.competencia)) {
            l.naLinha(fora->first);
            throw RegistroRecusado(fora->second.toStdString());
        }
    if (QString onde; !conferirNumeracaoEmpenhos(l.banco(), l.transacao(), o, &onde)) {
        l.log(onde);
        l.recusarArquivo();
        return false;
    }
    const auto codigoDescr = [](const char* rotulo) {
        return [rotulo](const LinhaImportada& x) {
            return QString::fromUtf8(rotulo) + u": ("_s + juntarImportado(x, {u"CODIGO", u"DESCR"}, u" ") +
                   u") - já cadastrada no sistema"_s;
        };
    };
    lerArquivoImportacao(l,
                         {u"LEI", u"TBLEIS", Guarda::Testado, {}, {u"NUMERO"_s}, {}, {}, [](const LinhaImportada& x) {
                              return u"LEI Nº "_s + textoImportado(x, u"NUMERO") + u" já cadastrada no sistema."_s;
                          }});
    lerArquivoImportacao(l, {u"ACAO", u"TBACAO", Guarda::Testado, {}, {u"CODIGO"_s}, {}, {}, codigoDescr("AÇÃO")});
    lerArquivoImportacao(
        l, {u"PROGRAMA", u"TBPROGRAMA", Guarda::Testado, {}, {u"CODIGO"_s}, {}, {}, codigoDescr("PROGRAMA")});
    lerArquivoImportacao(l, {u"ORGAO", u"TBORGAO", Guarda::Testado, {}, {u"CODIGO"_s}, {}, {}, codigoDescr("ORGÃO")});
    lerArquivoImportacao(
        l, {u"LOADESPESA", u"TBLOADESPESAS", Guarda::Imediato, {}, {}, {}, {}, [](const LinhaImportada& x) {
                return u"FICHA ORÇAMENTÁRIA: ("_s +
                       juntarImportado(
                           x, {u"ORGAO", u"FUNCAO", u"SUBFUNCAO", u"PROGRAMA", u"ACAO", u"NDESP", u"FONTE", u"ANOLOA"},
                           u" ") +
                       u") - já cadastrada."_s;
            }});
    const QString fimDecreto = l.digitadas() ? u") - já cadastrado."_s : u") - ERRO ao importar"_s;
    bool aceito = lerArquivoImportacao(
        l, {u"DECRETO", u"TBDECRETO", Guarda::Adiado, {}, {}, {}, {}, [fimDecreto](const LinhaImportada& x) {
                return u"DECRETO: ("_s + juntarImportado(x, {u"NUMERO"}, u"") + u"/"_s +
                       juntarImportado(x,
                                       {u"ANO", u"ORGAO", u"FUNCAO", u"SUBFUNCAO", u"PROGRAMA", u"ACAO", u"NDESP",
                                        u"FONTE", u"TIPO"},
                                       u" ") +
                       fimDecreto;
            }});
    aceito = lerArquivoImportacao(l, {u"REMANEJAMENTO",
                                      u"TBREMANEJAMENTO",
                                      Guarda::Adiado,
                                      {u"OFICIO"_s},
                                      {},
                                      colunaNumeradaPeloLeitor(u"REMANEJAMENTO")}) &&
             aceito;
    return aceito;
}

// The units a withholding account serves (TBRETENCAO_UG) are kept through
// the deletion of the competência, which no file brings back: each must
// name an account of the chart once the month's accounts are read again. An
// account the set no longer brings would leave them naming none.
void conferirRetencoesSemConta(LeituraImportacao& l)
{
    db::Query q(l.banco(), &l.transacao());
    q.setSql(u"select r.PCONTAS, trim(r.UND_GESTORA) from TBRETENCAO_UG r "
             u"where not exists (select 1 from TBPCONTAS p where p.CODIGO = r.PCONTAS) "
             u"order by r.PCONTAS, r.UND_GESTORA"_s);
    q.open();
    if (q.eof())
        return;
    const qint64 conta = q.field(0).asInteger();
    QStringList unidades;
    for (; !q.eof() && q.field(0).asInteger() == conta; q.next())
        unidades << q.field(1).asString();
    throw RegistroRecusado(u"a conta %1, retenção das unidades gestoras %2, não veio neste arquivo: a importação a "
                           u"excluiria e deixaria essas retenções sem conta; exclua-a antes em Tabelas → \"Plano de "
                           u"Contas\" (o que desfaz as suas retenções) ou exporte de novo a competência com ela"_s
                               .arg(QString::number(conta).rightJustified(5, u'0'), unidades.join(u", "))
                               .toStdString());
}

// The revenue code a revenue account of the chart collects, registered with
// the unit's forecast row of it (fonte 001, 0,00) when the year lacks the
// code: the sending year holds it, and the set's receipts name it. Nothing
// else the files do not carry is made up:
//   - a code the year registers keeps its forecasts as the year's budget
//     made them (the set carries no forecast: a row of 0,00 added beside
//     them, for an account of another managing unit say, is one neither
//     year made);
//   - the control accounts of the monthly update are revenue accounts whose
//     NREC is a key of the update, no revenue code of any year's tables.
// True when it registered the code.
bool registrarReceitaDaConta(db::Database& banco, db::Transaction& t, const QString& nrec, const QString& descricao)
{
    if (nrec.isEmpty() || nrecContaControle(nrec))
        return false;
    const qint64 registrada = banco
                                  .value(u"select count(*) from TBRECEITA where CODIGO = :c and VERSAO = :v"_s,
                                         {{u"c"_s, nrec}, {u"v"_s, ctx().VersaoReceita.toInt()}}, &t)
                                  .asInteger();
    if (registrada != 0)
        return false;
    CadastrarReceitaInexistente(banco, nrec, descricao, u"001"_s, &t);
    return true;
}

bool importarPlanoContas(LeituraImportacao& l)
{
    // An incorporated body's chart accounts the executive already has (all
    // of them on a second import: the deletion keeps the chart) are dropped
    // with their line; the reader goes on.
    RegraArquivo contabil{
        u"CONTABIL", u"TBCONTABIL", Guarda::Adiado, {}, {}, {}, {}, jaCadastrada(u"CONTA CONTABIL"_s, {u"CODCONTA"_s})};
    contabil.descartarExistente = l.consolidacao();
    bool aceito = lerArquivoImportacao(l, contabil);
    RegraArquivo contabilRpps{u"CONTABILRPPS",
                              u"TBCONTABILRPPS",
                              Guarda::Adiado,
                              {},
                              {},
                              {},
                              {},
                              jaCadastrada(u"CONTA CONTABIL RPPS"_s, {u"CODCONTA"_s})};
    contabilRpps.descartarExistente = l.consolidacao();
    aceito = lerArquivoImportacao(l, contabilRpps) && aceito;
    db::Database& banco = l.banco();
    db::Transaction& t = l.transacao();
    // A revenue account brings in the revenue code it collects when the
    // year lacks it, with the unit's forecast row of it; an account whose
    // kind is not a number is refused.
    // The code registered is said under the account's line, so that the
    // user sees which row of the set made it.
    const auto receita = [&banco, &t, &l](const LinhaImportada& x) {
        bool numero = false;
        const int tipo = textoImportado(x, u"TIPOCONTA").trimmed().toInt(&numero);
        if (!numero)
            return false;
        const QString nrec = textoImportado(x, u"NREC").trimmed();
        if (tipo == 2 && registrarReceitaDaConta(banco, t, nrec, textoImportado(x, u"DESCRICAO")))
            l.log(l.onde(kReceitaCadastradaImportacao.arg(
                nrec, QString::number(valorImportado(x, u"CODIGO").asInteger()).rightJustified(5, u'0'))));
        return true;
    };
    RegraArquivo pcontas{
        u"PCONTAS",
        u"TBPCONTAS",
        Guarda::Adiado,
        {u"TIPO_CC"_s, u"TIPO_RETENCAO"_s, u"CODCONTARPPS"_s, u"FUNCAO"_s, u"CONTABIL_PCASP"_s, u"GRUPOPCASP"_s},
        {},
        {},
        {},
        jaCadastrada(u"PCONTAS"_s, {u"CODIGO"_s}),
        {},
        receita};
    // The record lacks the year of a restos a pagar account (ANO_RP) and
    // other columns of the year: the competência's accounts stay through the
    // deletion and are matched here by their code.
    if (l.parametros().modo == ModoImportacao::Competencia)
        escoparCompetencia(l, pcontas);
    if (l.consolidacao()) {
        pcontas.descartarExistente = true;
        pcontas.ajustar = [&l](LinhaImportada& x, int) {
            moverParaGrupo(l, x, u"PCONTAS", u"CODIGO"_s, 4);
            // An account the body files under a work group of its own
            // installation (its bank accounts) is the body's group's here,
            // not the executive's group of that number.
            if (!valorImportado(x, u"GRUPO_CONTA").isNull())
                definirImportado(x, u"GRUPO_CONTA"_s, qint64(l.parametros().grupo));
            if (textoImportado(x, u"CONTA").isEmpty())
                for (const QString& c : {u"BANCO"_s, u"AGENCIA"_s, u"CONTA"_s})
                    definirImportado(x, c, db::Value::null());
        };
    }
    aceito = lerArquivoImportacao(l, pcontas) && aceito;
    // (A row the file refused already fails the reader, with its own line.)
    if (aceito && l.parametros().modo == ModoImportacao::Competencia)
        conferirRetencoesSemConta(l);
    RegraArquivo fonteConta{u"FONTE_CONTA",
                            u"TBTPPAGO",
                            Guarda::Existente,
                            {},
                            {u"PCONTAS"_s, u"TPPAGO"_s},
                            {},
                            {},
                            jaCadastrada(u"FONTE CONTA"_s, {u"PCONTAS"_s, u"TPPAGO"_s}, u" - "_s)};
    RegraArquivo receitaConta{u"RECEITA_CONTA",
                              u"TBRECEITACONTA",
                              Guarda::Existente,
                              {},
                              {u"CONTA"_s, u"RECEITA"_s, u"ANO"_s, u"UND_GESTORA"_s}};
    if (l.consolidacao()) {
        fonteConta.ajustar = [&l](LinhaImportada& x, int) { moverParaGrupo(l, x, u"FONTE_CONTA", u"PCONTAS"_s, 4); };
        receitaConta.ajustar = [&l](LinhaImportada& x, int) { moverParaGrupo(l, x, u"RECEITA_CONTA", u"CONTA"_s, 4); };
    }
    // These files carry the whole tables, while the incorporations' PCONTAS
    // carries only the accounts their cash rows and assets use (the keyed-in
    // one none): a link to an account outside the set is not imported.
    fonteConta.referenciaForaDoConjunto = receitaConta.referenciaForaDoConjunto =
        l.parametros().modo != ModoImportacao::Competencia;
    lerArquivoImportacao(l, fonteConta);
    lerArquivoImportacao(l, receitaConta);
    return aceito;
}

bool importarFornecedores(LeituraImportacao& l)
{
    RegraArquivo fornecedor{u"FORNECEDOR",
                            u"TBFORNEC",
                            Guarda::Imediato,
                            {u"CBO"_s, u"CATEGORIA"_s},
                            {},
                            colunaNumeradaPeloLeitor(u"FORNECEDOR"),
                            {},
                            [](const LinhaImportada& x) {
                                return u"FORNECEDOR ("_s + textoImportado(x, u"NOME") + u" CPF/CNPJ "_s +
                                       textoImportado(x, u"CPFCNPJ") + u") já cadastrada no sistema."_s;
                            }};
    // A supplier the executive already has stays as it is, silently, and
    // uses up no code.
    if (l.consolidacao())
        fornecedor.guarda = Guarda::Existente;
    lerArquivoImportacao(l, fornecedor);
    // The receipts are the sending unit's own.
    if (l.parametros().modo == ModoImportacao::Competencia)
        lerArquivoImportacao(l, {u"RECIBO", u"TBRECIBO", Guarda::Imediato});
    return true;
}

bool importarLicitacoes(LeituraImportacao& l)
{
    RegraArquivo licitacao{u"LICITACAO", u"TBLICITACAO", Guarda::Imediato, {}, {}, {}, {}, [](const LinhaImportada& x) {
                               return u"LICITAÇÃO Nº "_s + textoImportado(x, u"NUMERO") + u" TIPO "_s +
                                      textoImportado(x, u"TIPOLICI") + u" UNID. GEST "_s +
                                      textoImportado(x, u"UND_GESTORA") + u" já cadastrada no sistema."_s;
                           }};
    if (l.consolidacao())
        licitacao.ajustar = [&l](LinhaImportada& x, int) { moverParaGrupo(l, x, u"LICITACAO", u"NUMERO"_s, 8); };
    lerArquivoImportacao(l, licitacao);
    // In the interchange each participant brings its contract number 1 (a
    // participant already stored stays when its contract is refused); the
    // incorporations bring the participant alone.
    const bool contrato = l.parametros().modo == ModoImportacao::Competencia;
    for (const LinhaArquivo& lida : l.camposArquivo(u"FORNECLICITACAO")) {
        l.naLinha(lida.numero);
        LinhaImportada participante = l.converter(u"FORNECLICITACAO", u"TBLICIFORNEC"_s, lida.campos, {});
        if (l.consolidacao())
            moverParaGrupo(l, participante, u"FORNECLICITACAO", u"NUMERO"_s, 8);
        // Its creditor, as any file's reference (the procurement has its key).
        if (l.parametros().modo == ModoImportacao::Competencia)
            if (const QString ausente = l.referencias().ausente(u"FORNECLICITACAO", participante); !ausente.isEmpty())
                throw RegistroRecusado(ausente.toStdString());
        bool gravado = l.inserir(u"TBLICIFORNEC"_s, participante);
        if (gravado && contrato) {
            const LinhaImportada contrato = {
                {u"NUMERO"_s, u"1"_s},
                {u"LICITACAO"_s, valorImportado(participante, u"NUMERO")},
                {u"TIPOLICI"_s, valorImportado(participante, u"TIPOLICI")},
                {u"FORNECEDOR"_s, valorImportado(participante, u"FORNECEDOR")},
                {u"UND_GESTORA"_s, valorImportado(participante, u"UND_GESTORA")},
                {u"VALOR"_s, valorImportado(participante, u"VALOR")},
                {u"DATA"_s, valorImportado(participante, u"DATA")},
                {u"OPERADOR"_s, l.parametros().cpfOperador},
                {u"DATACAD"_s, QDate::currentDate()},
            };
            gravado = l.inserir(u"TBCONTRATO"_s, contrato);
        }
        if (!gravado) {
            l.log(u"FORNECLICITACAO: Erro fornecedor ("_s + textoImportado(participante, u"FORNECEDOR") +
                  u") já cadstrado, para a licitação ("_s +
                  juntarImportado(participante, {u"NUMERO", u"TIPOLICI", u"UND_GESTORA"}, u" - ") + u")."_s);
            l.log(l.onde(l.ultimaRecusa()));
            l.deixarDeFora(u"FORNECLICITACAO"_s);
        }
    }
    l.naLinha(0);
    RegraArquivo aditivo{
        u"ADITIVOLICITACAO", u"TBADITIVOLICI", Guarda::Imediato, {}, {}, {}, {}, [](const LinhaImportada& x) {
            return u"ADITIVO LICITAÇÃO: ("_s + textoImportado(x, u"NUMERO") + u") já cadstrado, para a licitação ("_s +
                   juntarImportado(x, {u"LICITACAO", u"TIPOLICI", u"UND_GESTORA"}, u"/") + u")."_s;
        }};
    // The interchange carries the amendments whole (those of the units
    // imported, when importing incorporated bodies) but not their contract
    // (CONTRATO): the amendments stay through the deletion and are matched
    // here by their key, so that their contract stays too.
    aditivo.tabelaInteira = true;
    if (l.consolidacao()) {
        aditivo.escopo = u"UND_GESTORA = :u"_s;
        aditivo.escopoParametros = {{u"u"_s, l.parametros().opcoes.unidadeGestora}};
    } else if (l.digitadas()) {
        aditivo.escopo = u"UND_GESTORA in "_s + kUnidadesIncorporadas;
    }
    lerArquivoImportacao(l, aditivo);
    return true;
}

bool importarObras(LeituraImportacao& l)
{
    RegraArquivo obras{u"OBRAS", u"TBOBRA", Guarda::Imediato, {}, {}, {}, {}, [](const LinhaImportada& x) {
                           return u"OBRA Nº "_s + textoImportado(x, u"NUMERO") + u" já cadastrada no sistema."_s;
                       }};
    if (l.consolidacao())
        obras.ajustar = [&l](LinhaImportada& x, int) { moverParaGrupo(l, x, u"OBRAS", u"NUMERO"_s, 7); };
    // The record lacks the work's PCASP account: the competência's works stay
    // through the deletion and are matched here by their number, so that the
    // account the year gave them stays; those the file no longer brings go.
    if (l.parametros().modo == ModoImportacao::Competencia)
        escoparCompetencia(l, obras);
    lerArquivoImportacao(l, obras);
    return true;
}

bool importarBens(LeituraImportacao& l)
{
    RegraArquivo bens{u"BENS", u"TBBENS", Guarda::Imediato, {u"PCONTAS"_s}, {}, {}, {}, [](const LinhaImportada& x) {
                          return u"BENS Nº "_s + textoImportado(x, u"CODIGO") + u" já cadastrada no sistema."_s;
                      }};
    if (l.consolidacao())
        bens.ajustar = [&l](LinhaImportada& x, int) {
            moverParaGrupo(l, x, u"BENS", u"CODIGO"_s, 4);
            moverParaGrupo(l, x, u"BENS", u"PCONTAS"_s, 4);
        };
    lerArquivoImportacao(l, bens);
    return true;
}

void importarDividaConsolidada(LeituraImportacao& l)
{
    try {
        lerArquivoImportacao(l, {u"DIVIDACONSOLIDADA",
                                 u"TBDIVIDACONSOLIDADA",
                                 Guarda::Imediato,
                                 {},
                                 {},
                                 {},
                                 {},
                                 [](const LinhaImportada& x) {
                                     return u"Dívida Nº "_s + textoImportado(x, u"NUMERO") + u" do ano "_s +
                                            textoImportado(x, u"ANO") + u" já cadastrada no sistema."_s;
                                 }});
    } catch (const RegistroRecusado&) {
        throw; // a damaged record or a missing reference fails the run in any file
    } catch (const std::exception& e) {
        // The debts are not needed by the commitments that follow; the rows
        // not stored are left out.
        l.log(tituloFalhaLeitura(e));
        l.log(l.onde(QString::fromUtf8(e.what())));
        l.deixarDeFora(u"DIVIDACONSOLIDADA"_s, l.linhasArquivo() - l.gravadas());
    }
}

const QString kSqlReligarEstornosLiquidacao = uR"(
update TBESTORNOLIQ e set LIQUIDACAO =
  (select min(q.CODIGO) from TBLIQUIDACAO q where q.EMPENHO = e.EMPENHO and q.PARCELA = e.PARCELA)
 where exists (select 1 from TBLIQUIDACAO q where q.EMPENHO = e.EMPENHO and q.PARCELA = e.PARCELA)
   and e.LIQUIDACAO is distinct from
       (select min(q.CODIGO) from TBLIQUIDACAO q where q.EMPENHO = e.EMPENHO and q.PARCELA = e.PARCELA))"_s;

// The payroll groups are optional: whatever goes wrong with them, the
// liquidations come in all the same.
void importarGruposFolha(LeituraImportacao& l)
{
    try {
        l.banco().executeRaw(u"savepoint GRUPOFOLHA_INTERCAMBIO"_s, l.transacao());
        try {
            lerArquivoImportacao(
                l, {u"GRUPOFOLHA",
                    u"TBGRUPOFOLHA",
                    Guarda::Imediato,
                    {},
                    {},
                    {},
                    {},
                    jaCadastrada(u"CÓDIGO DE AGRUPAMENTO"_s, {u"CODIGO"_s, u"DESCRICAO"_s, u"UND_GESTORA"_s}, u"-"_s)});
            l.banco().executeRaw(u"release savepoint GRUPOFOLHA_INTERCAMBIO only"_s, l.transacao());
        } catch (const std::exception&) {
            l.banco().executeRaw(u"rollback to savepoint GRUPOFOLHA_INTERCAMBIO"_s, l.transacao());
            throw;
        }
    } catch (const RegistroRecusado&) {
        throw; // a damaged record or a missing reference fails the run in any file
    } catch (const std::exception& e) {
        l.log(kGrupoFolhaNaoEncontrado);
        l.log(l.onde(QString::fromUtf8(e.what())));
        l.deixarDeFora(u"GRUPOFOLHA"_s, l.linhasArquivo()); // the savepoint took back those stored
    }
}

// The liquidations and their reversals; false when a row was refused.
bool importarLiquidacoes(LeituraImportacao& l, Guarda guarda)
{
    const QStringList nulosLiquidacao = {u"GRUPOFOLHA"_s, u"TIPO_NF"_s, u"CHAVE_NFE"_s};
    std::function<QString(const LinhaImportada&)> recusaLiquidacao = [](const LinhaImportada& x) {
        return u"LIQUIDAÇÃO DO EMPENHO ( NE: "_s + textoImportado(x, u"EMPENHO") + u" - PARC: "_s +
               textoImportado(x, u"PARCELA").rightJustified(2, u'0') + u") já cadastrada no sistema."_s;
    };
    if (l.parametros().modo != ModoImportacao::Competencia)
        recusaLiquidacao = [](const LinhaImportada& x) {
            return u"LIQUIDAÇÃO DO EMPENHO ("_s + textoImportado(x, u"EMPENHO").rightJustified(7, u'0') + u"-"_s +
                   textoImportado(x, u"PARCELA") + u") já cadastrada no sistema."_s;
        };
    bool aceito = lerArquivoImportacao(l, {u"LIQUIDACAO",
                                           u"TBLIQUIDACAO",
                                           guarda,
                                           nulosLiquidacao,
                                           {},
                                           colunaNumeradaPeloLeitor(u"LIQUIDACAO"),
                                           {},
                                           recusaLiquidacao,
                                           [](LinhaImportada& x, int) { ajustarNotaFiscal(x); }});
    aceito =
        lerArquivoImportacao(l, {u"ESTORNOLIQUIDACAO",
                                 u"TBESTORNOLIQ",
                                 guarda,
                                 {},
                                 {},
                                 colunaNumeradaPeloLeitor(u"ESTORNOLIQUIDACAO"),
                                 {},
                                 jaCadastrada(u"ESTONO DE LIQUIDAÇÃO"_s, {u"LIQUIDACAO"_s, u"PARCELA"_s}, u"-"_s)}) &&
        aceito;
    return aceito;
}

bool importarEmpenhos(LeituraImportacao& l)
{
    importarDividaConsolidada(l);
    // The expense service types are the sending unit's own.
    if (!l.consolidacao())
        lerArquivoImportacao(l, {u"TIPO_SERVICO",
                                 u"TBTPSERVICODESP",
                                 Guarda::Imediato,
                                 {},
                                 {},
                                 {},
                                 {},
                                 jaCadastrada(u"TIPO DE SERVIÇO"_s, {u"CODIGO"_s})});
    // The keyed-in incorporations store what they can, row by row.
    const Guarda guarda = l.digitadas() ? Guarda::Parcial : Guarda::Adiado;
    RegraArquivo empenho{u"EMPENHO",
                         u"TBEMPENHO",
                         guarda,
                         {u"DIVIDACONSOLIDADA"_s, u"NUMEROLICI"_s, u"TPLICI"_s, u"UND_GESTORA_LICI"_s, u"NUMEROOBRA"_s,
                          u"NUMEROBENS"_s, u"CONVENIO"_s},
                         {},
                         {},
                         {},
                         jaCadastrada(u"EMPENHO"_s, {u"NEMP"_s})};
    if (l.consolidacao())
        empenho.ajustar = [&l](LinhaImportada& x, int) {
            definirImportado(x, u"TPSERVICO"_s, 0);
            moverParaGrupo(l, x, u"EMPENHO", u"NUMEROOBRA"_s, 7);
            moverParaGrupo(l, x, u"EMPENHO", u"CONVENIO"_s, 7);
            moverParaGrupo(l, x, u"EMPENHO", u"NUMEROBENS"_s, 4);
        };
    bool aceito = lerArquivoImportacao(l, empenho);
    RegraArquivo estorno{
        u"ESTORNOEMP", u"TBESTORNOEMP", guarda, {}, {}, {}, {}, jaCadastrada(u"ESTORNO DO EMPENHO"_s, {u"EMPENHO"_s})};
    if (l.consolidacao())
        estorno.ajustar = [&l](LinhaImportada& x, int) { moverParaGrupo(l, x, u"ESTORNOEMP", u"CODIGO"_s, 6); };
    if (l.digitadas())
        estorno.renumerado = u"CODIGO"_s;
    aceito = lerArquivoImportacao(l, estorno) && aceito;
    importarGruposFolha(l);
    aceito = importarLiquidacoes(l, guarda) && aceito;
    if (!aceito && !l.digitadas())
        return false;
    // A reversal carries the sending database's liquidation code: link it to
    // the liquidation of the same commitment and parcel here (the keyed-in
    // rows that were stored included).
    l.banco().execute(kSqlReligarEstornosLiquidacao, {}, &l.transacao());
    return aceito;
}

bool importarRestosAPagar(LeituraImportacao& l)
{
    // An incorporated body's number is matched in its own block, so a row of
    // the executive or of another body with the number as read is left alone.
    RegraArquivo restos{u"RESTOSAPG",
                        u"TBRESTOSAPG",
                        l.digitadas() ? Guarda::Imediato : Guarda::Adiado,
                        {u"DIVIDACONSOLIDADA"_s},
                        {},
                        {},
                        {u"NEMP"_s, u"ANO"_s},
                        jaCadastrada(u"RESTOS A PAGAR"_s, {u"NEMP"_s, u"ANO"_s}, u" ANO "_s)};
    if (l.consolidacao())
        restos.ajustar = [&l](LinhaImportada& x, int) { moverRestosParaGrupo(l, x, u"NEMP"_s); };
    const bool aceito = lerArquivoImportacao(l, restos);
    return aceito || l.digitadas();
}

bool importarCancelamentosRP(LeituraImportacao& l)
{
    RegraArquivo cancelamento{u"CANCELRESTOS",
                              u"TBCANCEL_RESTOS",
                              l.digitadas() ? Guarda::Parcial : Guarda::Adiado,
                              {},
                              {},
                              {},
                              {},
                              jaCadastrada(u"CANCELAMENTO DE RESTOS A PAGAR"_s, {u"NEMP"_s, u"ANO"_s}, u" ANO "_s)};
    if (l.consolidacao())
        cancelamento.ajustar = [&l](LinhaImportada& x, int) {
            moverParaGrupo(l, x, u"CANCELRESTOS", u"NUMERO_EST"_s, 5);
            moverRestosParaGrupo(l, x, u"NEMP"_s);
        };
    if (l.digitadas())
        cancelamento.renumerado = u"NUMERO_EST"_s;
    return lerArquivoImportacao(l, cancelamento);
}

bool importarLiquidacoesRP(LeituraImportacao& l)
{
    RegraArquivo liquidacao{u"LIQUIDACAORP",
                            u"TBLIQUIDACAO_RP",
                            Guarda::Imediato,
                            {u"TIPO_NF"_s, u"CHAVE_NFE"_s},
                            {},
                            colunaNumeradaPeloLeitor(u"LIQUIDACAORP"),
                            {},
                            [](const LinhaImportada& x) {
                                return u"LIQUIDAÇÃO DO EMPENHO DE RESTOS A PAGAR ("_s + textoImportado(x, u"EMPENHO") +
                                       u" ANO "_s + textoImportado(x, u"ANO") + u") já cadastrado no sistema."_s;
                            },
                            [&l](LinhaImportada& x, int) {
                                ajustarNotaFiscal(x);
                                if (l.consolidacao())
                                    moverRestosParaGrupo(l, x, u"EMPENHO"_s);
                            }};
    lerArquivoImportacao(l, liquidacao);
    return true;
}

bool importarConciliacoes(LeituraImportacao& l)
{
    RegraArquivo conciliacao{u"CONCILIACAO",
                             u"TBCONCILIACAO",
                             l.digitadas() ? Guarda::Imediato : Guarda::Adiado,
                             {},
                             {},
                             colunaNumeradaPeloLeitor(u"CONCILIACAO"),
                             {},
                             jaCadastrada(u"CONCILIAÇÃO"_s, {u"CODIGO"_s})};
    if (l.consolidacao())
        conciliacao.ajustar = [&l](LinhaImportada& x, int) { moverParaGrupo(l, x, u"CONCILIACAO", u"PCONTAS"_s, 4); };
    const bool aceito = lerArquivoImportacao(l, conciliacao);
    return aceito || l.digitadas();
}

// An opening or monthly entry (RD 0, RD 4) carries its work group in
// TPLANCAMENTO: the body's entries are of the body's group here.
void moverEntradaParaGrupo(const LeituraImportacao& l, LinhaImportada& x)
{
    const qint64 rd = valorImportado(x, u"RD").asInteger();
    if ((rd == 0 || rd == 4) && !valorImportado(x, u"RD").isNull())
        definirImportado(x, u"TPLANCAMENTO"_s, qint64(l.parametros().grupo));
}

bool importarCaixa(LeituraImportacao& l)
{
    const auto linhas = l.camposArquivo(u"CAIXA");
    QStringList codigosArquivo;
    for (const LinhaArquivo& lida : linhas) {
        bool numero = false;
        const QString& codigo = lida.campos.front();
        codigo.toLongLong(&numero);
        if (!numero) {
            l.naLinha(lida.numero);
            throw FalhaLeituraImportacao("o código de caixa " + codigo.toStdString() + " não é um número",
                                         kValorImportacaoDanificado);
        }
        codigosArquivo << codigo;
    }
    // Under the cash numbering lock (taken again when the run already
    // holds it): a workstation saving a cash row waits for this run and
    // numbers after its rows.
    qint64 maior = 0;
    if (!linhas.empty()) {
        travarNumeracaoCaixaImportacao(l.banco(), l.transacao());
        maior = proximoCodigoCaixa(l.banco(), l.transacao()) - 1;
    }
    const std::vector<qint64> codigos = codigosCaixaImportados(maior, codigosArquivo);
    // ID is not in the file: the table's insert trigger takes it from
    // GEN_SEQ_CAIXA. ESTORNO_ID stays null (the reversed row is not known).
    // A month holds thousands of cash rows: their daily sums are added
    // once, after the last row.
    bool aceito = false;
    gravarCaixaSomandoAoFim(l.banco(), l.transacao(), [&] {
        aceito = lerArquivoImportacao(l, {u"CAIXA",
                                          u"TBCAIXA",
                                          l.digitadas() ? Guarda::Parcial : Guarda::Adiado,
                                          {u"TIPO_LAN_REC"_s, u"NEMP"_s, u"NEMP_RP"_s, u"ANO_RP"_s, u"CODRECEITA"_s,
                                           u"CHEQUE"_s, u"COMPLEMENTO"_s, u"DOC_DEBAUT"_s},
                                          {},
                                          {},
                                          {},
                                          jaCadastrada(u"CODIGO CAIXA"_s, {u"CODIGO"_s}),
                                          [&](LinhaImportada& x, int i) {
                                              definirImportado(x, u"CODIGO"_s, codigos[static_cast<std::size_t>(i)]);
                                              textosDaJanelaCaixa(x);
                                              if (valorImportado(x, u"DATANF").isNull()) {
                                                  definirImportado(x, u"NUMERONF"_s, db::Value::null());
                                                  definirImportado(x, u"SERIENF"_s, db::Value::null());
                                              }
                                              if (l.consolidacao()) {
                                                  moverParaGrupo(l, x, u"CAIXA", u"CHAVE"_s, 4);
                                                  moverParaGrupo(l, x, u"CAIXA", u"CODCONTA"_s, 4);
                                                  moverRestosParaGrupo(l, x, u"NEMP_RP"_s);
                                                  moverEntradaParaGrupo(l, x);
                                              }
                                          }});
    });
    return aceito;
}

} // namespace

using leitura::LeituraImportacao;

QString colunaNumeradaPeloLeitor(QStringView arquivo)
{
    static const QStringList numerados = {u"REMANEJAMENTO"_s, u"FORNECEDOR"_s,  u"LIQUIDACAO"_s, u"ESTORNOLIQUIDACAO"_s,
                                          u"LIQUIDACAORP"_s,  u"CONCILIACAO"_s, u"CAIXA"_s};
    return numerados.contains(arquivo.toString()) ? u"CODIGO"_s : QString();
}

std::vector<LeitorArquivos> leitoresArquivosImportacao(db::Database& banco, const ParametrosLeitura& parametros,
                                                       const std::function<void(const QString&)>& linha)
{
    using Corpo = bool (*)(LeituraImportacao&);
    const Corpo corpos[] = {importarOrcamento,       importarPlanoContas,   importarFornecedores, importarLicitacoes,
                            importarObras,           importarBens,          importarEmpenhos,     importarRestosAPagar,
                            importarCancelamentosRP, importarLiquidacoesRP, importarConciliacoes, importarCaixa};
    std::vector<LeitorArquivos> leitores;
    for (const Corpo corpo : corpos)
        leitores.push_back([&banco, parametros, linha, corpo](db::Transaction& t) {
            LeituraImportacao l(banco, t, parametros, linha);
            // Where a reader's false keeps what the run stored, a file stored
            // whole that refused a row, or an error, takes the run back.
            const bool manter = parametros.modo == ModoImportacao::Digitadas;
            QString motivo;
            QString titulo;
            bool recusado = false;
            // The file the run's error line names: the first that refused a
            // row, else the one the reader stood in.
            const auto nomearArquivo = [&l, &parametros] {
                if (parametros.opcoes.arquivoRecusado && parametros.opcoes.arquivoRecusado->isEmpty())
                    *parametros.opcoes.arquivoRecusado =
                        l.arquivoRecusado().isEmpty() ? l.arquivo() : l.arquivoRecusado();
            };
            try {
                const bool aceito = corpo(l);
                if (!aceito)
                    nomearArquivo();
                if (!aceito && manter && l.desfazer())
                    throw LeitorDesfeito{};
                return aceito;
            } catch (const db::DbError& e) {
                if (e.isLockTimeout())
                    throw;
                motivo = e.message();
                titulo = tituloFalhaLeitura(e);
            } catch (const LeitorDesfeito&) {
                throw;
            } catch (const RegistroRecusado& e) {
                // Not a file the reader could not read: the record, where and why.
                recusado = true;
                motivo = QString::fromUtf8(e.what());
            } catch (const std::exception& e) {
                motivo = QString::fromUtf8(e.what());
                titulo = tituloFalhaLeitura(e);
            }
            nomearArquivo();
            // What is wrong, then where and why.
            if (!recusado)
                linha(titulo);
            if (l.posicionado())
                linha(l.onde(motivo));
            if (manter)
                throw LeitorDesfeito{};
            return false;
        });
    return leitores;
}

} // namespace tavrin::intercambio
