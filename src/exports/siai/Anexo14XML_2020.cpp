#include "exports/siai/Anexo14XML_2020.h"

#include "core/ArquivoTexto.h"
#include "core/CpfCnpj.h"
#include "core/Funcoes.h"
#include "exports/siai/ConsultaSiai.h"
#include "db/Query.h"
#include "office/DocumentoXML.h"
#include "shell/SelecaoUnidade.h"

#include <QDir>
#include <QRegularExpression>
#include <map>
#include <utility>
#include <vector>

namespace tavrin {

namespace {

struct Jurisdicionado {
    const char* unidade;
    const char* codigo;
};
const Jurisdicionado kJurisdicionados[] = {{"P038", "372"}, {"C038", "55"}, {"F038", "712"}, {"A038", "1047"}};

// The modality list of the commitment form, by item number.
const char* const kModalidades[] = {"42", "1", "2", "3", "4", "5", "36", "36", "37", "42", "7", "6", "24", "33"};

// Every list is scoped by the working unit and the range, bound as values.
const QString kXmlOrgaosUnidade = orgaosDaUnidade();

const QString kXmlSqlPessoas = QStringLiteral("select CODIGO, NOME, TIPOCREDOR, CPFCNPJ from TBFORNEC");
const QString kXmlSqlLicitacoes = QStringLiteral("select NUMERO, TIPOLICI, UND_GESTORA, RECIBO_TCE from TBLICITACAO");
const QString kXmlSqlObras = QStringLiteral("select NUMERO, RECIBO_TCE from TBOBRA");
const QString kXmlSqlOrdenadores =
    QStringLiteral("select CODIGO, CPF from TBORGAO where ORDENADOR = 'S' and UND_GESTORA = :gestora");
const QString kXmlSqlGestor = QStringLiteral("select first 1 CPF_GESTOR from TBEMPRESA where UND_GESTORA = :gestora");
const QString kXmlSqlEmpenhos = QStringLiteral(
    "select NEMP, ORGAO, DATA, VALOR, TPLICI, NUMEROLICI, UND_GESTORA_LICI, NUMEROOBRA, TPEMPENHO, ACAO, NDESP, "
    "HISTORICO, COMP_HISTORICO, FUNCAO, SUBFUNCAO, FONTE, DETALHE_FT, FORNECEDOR, TPCREDOR from TBEMPENHO "
    "where DATA between :ini and :fim and ORGAO in %1 order by NEMP");
const QString kXmlSqlAnulacoesEmpenho = QStringLiteral(
    "select ORGAO, EMPENHO, CODIGO, VALOR, DATA, MOTIVO from TBESTORNOEMP where DATA between :ini and :fim "
    "and EMPENHO in (select NEMP from TBEMPENHO where DATA <= :fim and ORGAO in %1) order by EMPENHO");
const QString kXmlColunasLiquidacao =
    QStringLiteral("CODIGO, EMPENHO, PARCELA, DATA, VALOR, OPERADOR, TIPO_NF, NUMERONF, SERIENF, DATANF, CHAVE_NFE, "
                   "VALOR_NF");
const QString kXmlSqlLiquidacoes =
    QStringLiteral("select ORGAO, %2 from TBLIQUIDACAO where DATA between :ini and :fim and EMPENHO in (select NEMP "
                   "from TBEMPENHO where DATA <= :fim and ORGAO in %1) order by CODIGO");
// The restos a pagar of the unit's organs, matched on both key columns so
// each liquidation finds its commitment through the key's index.
const QString kXmlRestoDaUnidade =
    QStringLiteral("exists (select 1 from TBRESTOSAPG r where r.NEMP = l.EMPENHO and r.ANO = l.ANO and r.ORGAO in %1)");
// %3: the range, or nothing in December.
const QString kXmlSqlLiquidacoesRP = QStringLiteral("select ANO, %2 from TBLIQUIDACAO_RP l where %3 ") +
                                     kXmlRestoDaUnidade + QStringLiteral(" order by CODIGO");
const QString kXmlSqlAnulacoesLiquidacao = QStringLiteral(
    "select ORGAO, LIQUIDACAO, CODIGO, VALOR, DATA, MOTIVO from TBESTORNOLIQ where DATA between :ini and :fim "
    "and EMPENHO in (select NEMP from TBEMPENHO where DATA <= :fim and ORGAO in %1) order by EMPENHO");
const QString kXmlSqlEmpenhosAteFim = QStringLiteral(
    "select NEMP, ORGAO, FORNECEDOR, TPCREDOR from TBEMPENHO where DATA <= :fim and ORGAO in %1 order by NEMP");
const QString kXmlSqlLiquidacoesAteFim =
    QStringLiteral("select CODIGO, EMPENHO, PARCELA from TBLIQUIDACAO where DATA <= :fim and EMPENHO in (select NEMP "
                   "from TBEMPENHO where DATA <= :fim and ORGAO in %1) order by CODIGO");
const QString kXmlSqlRestos =
    QStringLiteral("select NEMP, ANO, ORGAO, FORNECEDOR, TPCRED from TBRESTOSAPG where ORGAO in %1");
const QString kXmlSqlLiquidacoesRPTodas =
    QStringLiteral("select CODIGO, EMPENHO, ANO, PARCELA from TBLIQUIDACAO_RP l where ") + kXmlRestoDaUnidade +
    QStringLiteral(" order by CODIGO");
const QString kXmlSqlContas = QStringLiteral("select CODIGO, BANCO, AGENCIA, CONTA, TIPO_RETENCAO from TBPCONTAS");
// %1 the range or nothing, %2 the condition, %3 the order.
const QString kXmlSqlCaixa =
    QStringLiteral(
        "select ID, ESTORNO_ID, NEMP, PARCELA, NEMP_RP, ANO_RP, CODCONTA, CHAVE, DATAMOV, VL_EMP, VALOR, HISTORICO, "
        "CHEQUE from TBCAIXA where %1 %2 and CODCONTA in (select CODIGO from TBPCONTAS where GRUPO_CONTA in ") +
    gruposContaDaUnidade() + QStringLiteral(") order by %3");
const QString kXmlRangeCaixa = QStringLiteral("DATAMOV between :ini and :fim and");
// The organs whose ordering officer the file names: those of the range's
// commitments and of the payments of the unit's commitments (and of its
// restos a pagar, with them; in December all of their payments).
const QString kXmlSqlOrgaosOrdenados =
    QStringLiteral("select ORGAO from TBEMPENHO where DATA between :ini and :fim and ORGAO in %1 "
                   "union select e.ORGAO from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP "
                   "where c.DATAMOV between :ini and :fim and c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO = 1 "
                   "and e.DATA <= :fim and e.ORGAO in %1 and c.CODCONTA in (select CODIGO from TBPCONTAS where "
                   "GRUPO_CONTA in ") +
    gruposContaDaUnidade() + u')';
const QString kXmlSqlOrgaosOrdenadosRestos =
    QStringLiteral("select r.ORGAO from TBCAIXA c join TBRESTOSAPG r on r.NEMP = c.NEMP_RP and r.ANO = c.ANO_RP "
                   "where %2 c.RD = 2 and c.OE = 2 and c.TPLANCAMENTO = 1 and r.ORGAO in %1 and c.CODCONTA in "
                   "(select CODIGO from TBPCONTAS where GRUPO_CONTA in ") +
    gruposContaDaUnidade() + QStringLiteral(") group by r.ORGAO");
const QString kXmlRangeCaixaRestos = QStringLiteral("c.DATAMOV between :ini and :fim and");

const QString kXmlSqlProgramas = QStringLiteral("select CODIGO, DESCR from TBPROGRAMA order by CODIGO");
const QString kXmlSqlAcoes = QStringLiteral("select CODIGO, TIPO, DESCR from TBACAO order by CODIGO");
const QString kXmlSqlInstrumentos = QStringLiteral(
    "select PROGRAMA, ACAO from TBLOADESPESAS where ANOLOA = :ano group by PROGRAMA, ACAO order by PROGRAMA, ACAO");

QString textoCampo(const db::Value& v)
{
    return v.asString().trimmed();
}

// A leaf for each (element, value) pair, in order.
void folhas(pugi::xml_node pai, std::initializer_list<std::pair<const char*, QString>> campos)
{
    for (const auto& [nome, valor] : campos)
        folhaXML(pai, nome, valor);
}

// What a movement names of its commitment.
struct Credor {
    QString orgao, fornecedor, tipo;
};

struct LiquidacaoChave {
    std::int64_t codigo = 0;
    std::optional<std::int64_t> parcela;
};

// The instalment's liquidation, else the commitment's first one.
QString liquidacaoDa(const std::vector<LiquidacaoChave>* lista, const db::Value& parcela)
{
    if (!lista || lista->empty())
        return {};
    if (!parcela.isNull())
        for (const LiquidacaoChave& l : *lista)
            if (l.parcela && *l.parcela == parcela.asInteger())
                return chaveXmlSiai(l.codigo);
    return chaveXmlSiai(lista->front().codigo);
}

struct Conta {
    QString banco, agencia, conta;
    db::Value tipoRetencao;
};

// The look-ups of the four cash lists.
struct ConsultasCaixa {
    std::map<std::int64_t, Credor> empenhos;
    std::map<std::int64_t, std::vector<LiquidacaoChave>> liquidacoes;
    std::map<std::pair<std::int64_t, QString>, Credor> restos;
    std::map<std::pair<std::int64_t, QString>, std::vector<LiquidacaoChave>> liquidacoesRP;
    std::map<std::int64_t, Conta> contas;
};

class Montagem {
public:
    Montagem(db::Database& banco, const ParametrosAnexo14XML& p) : banco_(banco), p_(p)
    {
        // The movements are the working unit's; the typed code only names
        // the unit to the court.
        const QString& u = p.unidadeGestora;
        unidade_ = {{QStringLiteral("unidade"), u}};
        faixa_ = {{QStringLiteral("unidade"), u}, {QStringLiteral("ini"), p.inicio}, {QStringLiteral("fim"), p.fim}};
        ateFim_ = {{QStringLiteral("unidade"), u}, {QStringLiteral("fim"), p.fim}};
        // The court asked for the year's whole restos a pagar once, in the
        // file of 12/2020; any other month, December or not, lists its range.
        dezembro_ = p.competencia == QStringLiteral("122020");
        percorrer(banco, kXmlSqlOrdenadores, {{QStringLiteral("gestora"), p.unidadeGestora}},
                  [&](const db::Query& q) { ordenadores_[textoCampo(q.field(0))] = textoCampo(q.field(1)); });
        cpfGestor_ = textoCampo(banco.value(kXmlSqlGestor, {{QStringLiteral("gestora"), p.unidadeGestora}}));
    }

    void pessoas(pugi::xml_node raiz)
    {
        pugi::xml_node lista = raiz.append_child("ListaPessoa");
        QStringList invalidos;
        percorrer(banco_, kXmlSqlPessoas, {}, [&](const db::Query& q) {
            const QString tipo = textoCampo(q.field(2));
            const QString documento = documentoCredorXmlSiai(q.field(3).asString(), tipo);
            const bool valido = tipo == QStringLiteral("1") ? ValidarCPF(documento) : ValidarCNPJ(documento);
            if (!valido)
                invalidos << QStringLiteral("%1 - %2").arg(textoCampo(q.field(0)), textoCampo(q.field(1)));
            folhas(lista.append_child("Pessoa"), {{"TipoDocumentoPessoa", tipo},
                                                  {"NumeroDocumentoPessoa", documento},
                                                  {"NomePessoa", RemoverSimbolos(q.field(1).asString())}});
        });
        if (!invalidos.isEmpty())
            throw FalhaArquivo(kMsgCredoresInvalidos.arg(invalidos.join(u'\r')));
    }

    void empenhos(pugi::xml_node raiz)
    {
        std::map<std::tuple<QString, QString, QString>, QString> licitacoes;
        percorrer(banco_, kXmlSqlLicitacoes, {}, [&](const db::Query& q) {
            licitacoes.emplace(std::tuple{textoCampo(q.field(0)), textoCampo(q.field(1)), textoCampo(q.field(2))},
                               textoCampo(q.field(3)));
        });
        std::map<QString, QString> obras;
        percorrer(banco_, kXmlSqlObras, {},
                  [&](const db::Query& q) { obras.emplace(textoCampo(q.field(0)), textoCampo(q.field(1))); });
        const QString prazo = QString::number(prazoMaximoLiquidacaoSiai(p_.competencia.mid(2, 4).toInt(), p_.hoje));

        pugi::xml_node lista = raiz.append_child("ListaEmpenho");
        percorrer(banco_, kXmlSqlEmpenhos.arg(kXmlOrgaosUnidade), faixa_, [&](const db::Query& q) {
            const QString nemp = chaveXmlSiai(q.field(0).asInteger());
            const QString tpEmpenho = textoCampo(q.field(8));
            const std::optional<QString> tipo = tipoEmpenhoXml2020(tpEmpenho);
            if (!tipo)
                throw FalhaArquivo(kMsgTipoEmpenhoInvalido.arg(q.field(0).asInteger()).arg(tpEmpenho));
            const QString tpLici = textoCampo(q.field(4));
            const auto lic = licitacoes.find({textoCampo(q.field(5)), tpLici, textoCampo(q.field(6))});
            const auto obra = obras.find(textoCampo(q.field(7)));
            const QString orgao = textoCampo(q.field(1));
            const QString ndesp = q.field(10).asString();

            pugi::xml_node e = lista.append_child("Empenho");
            folhas(e, {{"NumeroClassificacaoInstitucional", orgao},
                       {"NumeroProcessoDespesa", nemp},
                       {"NumeroDocumentoEmpenho", nemp},
                       {"TipoProcedimentoLicitatorio", modalidadeLicitacaoXml2020(tpLici)},
                       {"NumeroReciboAnexo38", lic == licitacoes.end() ? QString() : lic->second},
                       {"NumeroReciboAnexo23", obra == obras.end() ? QString() : obra->second},
                       {"TipoEmpenho", *tipo},
                       {"DataEmpenho", dataXmlSiai(q.field(2).asDate())},
                       {"ValorEmpenho", textoValorXML(q.field(3).asCurrency())},
                       {"CodigoInstrumentoPrograma", QStringLiteral("0") + textoCampo(q.field(9))}});
            folhas(e.append_child("NaturezaDespesa"), {{"CategoriaEconomica", ndesp.mid(0, 1)},
                                                       {"GrupoDespesa", ndesp.mid(1, 1)},
                                                       {"ModalidadeAplicacao", ndesp.mid(2, 2)},
                                                       {"ElementoDespesa", ndesp.mid(4, 2)},
                                                       {"DesdobramentoDespesa", QStringLiteral("00")}});
            folhas(e, {{"NumeroDocumentoOrdenador", ordenador(orgao)},
                       {"PrazoMaximoLiquidacao", prazo},
                       {"Justificativa", q.field(11).asString() + u' ' + q.field(12).asString()}});
            folhas(e.append_child("ClassificacaoFuncional"),
                   {{"CodigoFuncao", textoCampo(q.field(13))}, {"CodigoSubFuncao", textoCampo(q.field(14))}});
            folhas(e.append_child("FonteRecurso"), {{"CodigoGrupoExercicioFonte", QStringLiteral("1")},
                                                    {"CodigoClassificacaoFonte", textoCampo(q.field(15))},
                                                    {"CodigoDetalhamentoFonte", textoCampo(q.field(16))}});
            folhaXML(e, "NumeroDocumentoCredorEmpenho",
                     documentoCredorXmlSiai(q.field(17).asString(), textoCampo(q.field(18))));
        });
        // Reinforcements are not kept apart from their commitments: always empty.
        raiz.append_child("ListaReforcoEmpenho");

        pugi::xml_node anulacoes = raiz.append_child("ListaAnulacaoEmpenho");
        percorrer(banco_, kXmlSqlAnulacoesEmpenho.arg(kXmlOrgaosUnidade), faixa_, [&](const db::Query& q) {
            folhas(anulacoes.append_child("AnulacaoEmpenho"),
                   {{"NumeroClassificacaoInstitucional", textoCampo(q.field(0))},
                    {"NumeroDocumentoEmpenhoOriginal", chaveXmlSiai(q.field(1).asInteger())},
                    {"NumeroDocumentoAnulacaoEmpenho", chaveXmlSiai(q.field(2).asInteger())},
                    {"ValorAnulacaoEmpenho", textoValorXML(q.field(3).asCurrency())},
                    {"DataAnulacaoEmpenho", dataXmlSiai(q.field(4).asDate())},
                    {"MotivoAnulacaoEmpenho", q.field(5).asString()}});
        });
    }

    void liquidacoes(pugi::xml_node raiz)
    {
        pugi::xml_node lista = raiz.append_child("ListaLiquidacao");
        // Columns from 1 on are kXmlColunasLiquidacao's; column 0 the organ (current year) or the RP year.
        auto item = [&](const db::Query& q, const QString& orgao) {
            const QString empenho = chaveXmlSiai(q.field(2).asInteger());
            const QString codigo = chaveXmlSiai(q.field(1).asInteger());
            pugi::xml_node l = lista.append_child("Liquidacao");
            folhas(l, {{"NumeroClassificacaoInstitucional", orgao},
                       {"NumeroDocumentoEmpenho", empenho},
                       {"NumeroProcessoPagamento", empenho},
                       {"NumeroDocumentoLiquidacao", codigo},
                       {"ValorLiquidacao", textoValorXML(q.field(5).asCurrency())},
                       {"DataLiquidacao", dataXmlSiai(q.field(4).asDate())},
                       {"NumeroDocumentoResponsavelAtesto", textoCampo(q.field(6))}});
            const QString dataNf = dataXmlSiai(q.field(10).asDate());
            folhas(l.append_child("ListaNotaFiscal").append_child("NotaFiscal"),
                   {{"NumeroDocumentoLiquidacao", codigo},
                    {"TipoDocumentoFiscal", CompletarZeros(q.field(7).asInteger(), 3)},
                    {"NumeroDocumentoFiscal", numeroNotaFiscalXmlSiai(textoCampo(q.field(8)))},
                    {"NumeroSerieDocumentoFiscal", serieNotaFiscalXmlSiai(textoCampo(q.field(9)))},
                    {"DataEmissaoDocumentoFiscal", dataNf},
                    {"ChaveAcessoNFE", textoCampo(q.field(11))},
                    {"ValorDocumentoFiscal", textoValorXML(q.field(12).asCurrency())},
                    {"DataRecebimentoDocumentoFiscal", dataNf},
                    {"DataAtestoDocumentoFiscal", dataNf}});
        };
        percorrer(banco_, kXmlSqlLiquidacoes.arg(kXmlOrgaosUnidade, kXmlColunasLiquidacao), faixa_,
                  [&](const db::Query& q) { item(q, textoCampo(q.field(0))); });
        if (p_.restos) {
            carregarRestos();
            percorrer(
                banco_,
                kXmlSqlLiquidacoesRP.arg(kXmlOrgaosUnidade, kXmlColunasLiquidacao,
                                         dezembro_ ? QString() : QStringLiteral("DATA between :ini and :fim and")),
                dezembro_ ? unidade_ : faixa_, [&](const db::Query& q) {
                    const auto r = c_.restos.find({q.field(2).asInteger(), textoCampo(q.field(0))});
                    item(q, r == c_.restos.end() ? QString() : r->second.orgao);
                });
        }

        pugi::xml_node estornos = raiz.append_child("ListaAnulacaoLiquidacao");
        percorrer(banco_, kXmlSqlAnulacoesLiquidacao.arg(kXmlOrgaosUnidade), faixa_, [&](const db::Query& q) {
            folhas(estornos.append_child("AnulacaoLiquidacao"),
                   {{"NumeroClassificacaoInstitucional", textoCampo(q.field(0))},
                    {"NumeroDocumentoLiquidacao", chaveXmlSiai(q.field(1).asInteger())},
                    {"NumeroDocumentoAnulacaoLiquidacao", QString::number(q.field(2).asInteger())},
                    {"ValorAnulacaoLiquidacao", textoValorXML(q.field(3).asCurrency())},
                    {"DataAnulacaoLiquidacao", dataXmlSiai(q.field(4).asDate())},
                    {"MotivoAnulacaoLiquidacao", q.field(5).asString()}});
        });
    }

    enum class Lista { Pagamento, AnulacaoPagamento, Retencao, AnulacaoRetencao };

    void caixa(pugi::xml_node raiz)
    {
        percorrer(banco_, kXmlSqlEmpenhosAteFim.arg(kXmlOrgaosUnidade), ateFim_, [&](const db::Query& q) {
            c_.empenhos[q.field(0).asInteger()] = {textoCampo(q.field(1)), q.field(2).asString(),
                                                   textoCampo(q.field(3))};
        });
        percorrer(banco_, kXmlSqlLiquidacoesAteFim.arg(kXmlOrgaosUnidade), ateFim_, [&](const db::Query& q) {
            c_.liquidacoes[q.field(1).asInteger()].push_back(
                {q.field(0).asInteger(),
                 q.field(2).isNull() ? std::nullopt : std::optional<std::int64_t>(q.field(2).asInteger())});
        });
        percorrer(banco_, kXmlSqlContas, {}, [&](const db::Query& q) {
            c_.contas[q.field(0).asInteger()] = {textoCampo(q.field(1)), textoCampo(q.field(2)), textoCampo(q.field(3)),
                                                 q.field(4)};
        });
        if (p_.restos)
            carregarRestos();
        lista(raiz, "ListaPagamento", Lista::Pagamento, QStringLiteral("RD = 2 and OE = 1 and TPLANCAMENTO = 1"),
              QStringLiteral("RD = 2 and OE = 2 and TPLANCAMENTO = 1 and NEMP_RP is not null"));
        lista(raiz, "ListaAnulacaoPagamento", Lista::AnulacaoPagamento,
              QStringLiteral("RD = 2 and OE = 1 and TPLANCAMENTO = 2"),
              QStringLiteral("RD = 2 and OE = 2 and TPLANCAMENTO = 2 and NEMP_RP is not null"));
        lista(raiz, "ListaRetencaoPagamento", Lista::Retencao,
              QStringLiteral("RD = 1 and TPLANCAMENTO = 1 and RETENCAO = 'S' and NEMP is not null"),
              QStringLiteral("RD = 1 and TPLANCAMENTO = 1 and RETENCAO = 'S' and NEMP_RP is not null"));
        lista(raiz, "ListaAnulacaoRetencaoPagamento", Lista::AnulacaoRetencao,
              QStringLiteral("RD = 1 and TPLANCAMENTO = 2 and RETENCAO = 'S' and NEMP is not null"),
              QStringLiteral("RD = 1 and TPLANCAMENTO = 2 and RETENCAO = 'S' and NEMP_RP is not null"));
    }

    // Every organ the file will name an ordering officer for has one (or
    // the manager's CPF stands in): throws the refusal of the first that
    // has not, before anything is written.
    void conferirOrdenadores()
    {
        percorrer(banco_, kXmlSqlOrgaosOrdenados.arg(kXmlOrgaosUnidade), faixa_,
                  [&](const db::Query& q) { ordenador(textoCampo(q.field(0))); });
        if (p_.restos)
            percorrer(banco_,
                      kXmlSqlOrgaosOrdenadosRestos.arg(kXmlOrgaosUnidade, dezembro_ ? QString() : kXmlRangeCaixaRestos),
                      dezembro_ ? unidade_ : faixa_, [&](const db::Query& q) { ordenador(textoCampo(q.field(0))); });
    }

private:
    // The ordering organ's own CPF, the manager's for any other organ; a
    // document the court requires is never written empty, and the refusal
    // names the CPF missing and the window it is typed in.
    QString ordenador(const QString& orgao) const
    {
        const auto o = ordenadores_.find(orgao);
        if (o == ordenadores_.end()) {
            if (cpfGestor_.isEmpty())
                throw FalhaArquivo(kMsgGestorSemCpfOrdenador.arg(orgao));
            return cpfGestor_;
        }
        if (o->second.isEmpty())
            throw FalhaArquivo(kMsgOrdenadorSemCpf.arg(orgao));
        return o->second;
    }

    void carregarRestos()
    {
        if (restosCarregados_)
            return;
        restosCarregados_ = true;
        percorrer(banco_, kXmlSqlRestos.arg(kXmlOrgaosUnidade), unidade_, [&](const db::Query& q) {
            c_.restos[{q.field(0).asInteger(), textoCampo(q.field(1))}] = {
                textoCampo(q.field(2)), q.field(3).asString(), textoCampo(q.field(4))};
        });
        percorrer(banco_, kXmlSqlLiquidacoesRPTodas.arg(kXmlOrgaosUnidade), unidade_, [&](const db::Query& q) {
            c_.liquidacoesRP[{q.field(1).asInteger(), textoCampo(q.field(2))}].push_back(
                {q.field(0).asInteger(),
                 q.field(3).isNull() ? std::nullopt : std::optional<std::int64_t>(q.field(3).asInteger())});
        });
    }

    void lista(pugi::xml_node raiz, const char* nome, Lista tipo, const QString& condicao, const QString& condicaoRP)
    {
        pugi::xml_node l = raiz.append_child(nome);
        percorrer(banco_, kXmlSqlCaixa.arg(kXmlRangeCaixa, condicao, QStringLiteral("NEMP")), faixa_,
                  [&](const db::Query& q) {
                      const std::int64_t nemp = q.field(2).asInteger();
                      const auto e = c_.empenhos.find(nemp);
                      const auto liq = c_.liquidacoes.find(nemp);
                      movimento(l, tipo, q, e == c_.empenhos.end() ? Credor{} : e->second,
                                liquidacaoDa(liq == c_.liquidacoes.end() ? nullptr : &liq->second, q.field(3)));
                  });
        if (!p_.restos)
            return;
        percorrer(banco_,
                  kXmlSqlCaixa.arg(dezembro_ ? QString() : kXmlRangeCaixa, condicaoRP, QStringLiteral("NEMP_RP")),
                  dezembro_ ? unidade_ : faixa_, [&](const db::Query& q) {
                      const std::pair<std::int64_t, QString> chave{q.field(4).asInteger(), textoCampo(q.field(5))};
                      const auto e = c_.restos.find(chave);
                      const auto liq = c_.liquidacoesRP.find(chave);
                      movimento(l, tipo, q, e == c_.restos.end() ? Credor{} : e->second,
                                liquidacaoDa(liq == c_.liquidacoesRP.end() ? nullptr : &liq->second, q.field(3)));
                  });
    }

    // Columns: ID, ESTORNO_ID, NEMP, PARCELA, NEMP_RP, ANO_RP, CODCONTA, CHAVE, DATAMOV, VL_EMP, VALOR, HISTORICO, CHEQUE.
    void movimento(pugi::xml_node lista, Lista tipo, const db::Query& q, const Credor& credor,
                   const QString& liquidacao)
    {
        const QString id = chaveXmlSiai(q.field(0).asInteger());
        const QString data = dataXmlSiai(q.field(8).asDate());
        const QString documento = documentoCredorXmlSiai(credor.fornecedor, credor.tipo);
        const auto conta = c_.contas.find(q.field(tipo == Lista::Pagamento ? 6 : 7).asInteger());
        const Conta* c = conta == c_.contas.end() ? nullptr : &conta->second;
        switch (tipo) {
        case Lista::Pagamento: {
            pugi::xml_node p = lista.append_child("Pagamento");
            folhas(p, {{"NumeroClassificacaoInstitucional", credor.orgao},
                       {"NumeroDocumentoLiquidacao", liquidacao},
                       {"TipoDocumentoPagamento",
                        textoCampo(q.field(12)).isEmpty() ? QStringLiteral("001") : QStringLiteral("002")},
                       {"NumeroDocumentoPagamento", id},
                       {"DataPagamento", data},
                       {"ValorPagamento", textoValorXML(q.field(9).asCurrency())},
                       {"DataEfetivaTransferenciaValor", data},
                       {"JustificativaQuebraOrdem", q.field(11).asString()},
                       {"NumeroDocumentoOrdenador", credor.orgao.isEmpty() ? QString() : ordenador(credor.orgao)},
                       {"NumeroDocumentoCredorPagamento", documento}});
            folhas(p.append_child("ContaBancaria"), {{"CodigoBanco", c ? c->banco : QString()},
                                                     {"NumeroAgencia", c ? c->agencia : QString()},
                                                     {"NumeroConta", c ? QStringLiteral("0") + c->conta : QString()}});
            break;
        }
        case Lista::AnulacaoPagamento:
            folhas(lista.append_child("AnulacaoPagamento"),
                   {{"NumeroClassificacaoInstitucional", credor.orgao},
                    {"NumeroDocumentoLiquidacao", liquidacao},
                    {"NumeroDocumentoPagamentoOriginal", chaveXmlSiai(q.field(1).asInteger())},
                    {"NumeroDocumentoAnulacaoPagamento", id},
                    {"ValorAnulacaoPagamento", textoValorXML(q.field(9).asCurrency())},
                    {"DataAnulacaoPagamento", data},
                    {"MotivoAnulacaoPagamento", q.field(11).asString()}});
            break;
        case Lista::Retencao:
            folhas(lista.append_child("RetencaoPagamento"),
                   {{"NumeroClassificacaoInstitucional", credor.orgao},
                    {"NumeroDocumentoLiquidacao", liquidacao},
                    {"NumeroDocumentoPagamento", id},
                    {"CodigoRetencao", c ? CompletarZeros(c->tipoRetencao.asInteger(), 3) : QString()},
                    {"ValorRetencao", textoValorXML(q.field(10).asCurrency())},
                    {"DataRetencao", data},
                    {"NumeroDocumentoPessoaRetencaoPagamento", documento}});
            break;
        case Lista::AnulacaoRetencao:
            folhas(lista.append_child("AnulacaoRetencao"),
                   {{"NumeroClassificacaoInstitucional", credor.orgao},
                    {"NumeroDocumentoLiquidacao", liquidacao},
                    {"NumeroDocumentoPagamento", id},
                    {"CodigoRetencao",
                     c && !c->tipoRetencao.isNull() ? QString::number(c->tipoRetencao.asInteger()) : QString()},
                    {"ValorAnulacaoRetencao", textoValorXML(q.field(10).asCurrency())},
                    {"DataAnulacaoRetencao", data},
                    {"MotivoAnulacaoRetencao", q.field(11).asString()}});
            break;
        }
    }

    db::Database& banco_;
    const ParametrosAnexo14XML& p_;
    db::Params unidade_, faixa_, ateFim_;
    bool dezembro_ = false;
    std::map<QString, QString> ordenadores_;
    QString cpfGestor_;
    ConsultasCaixa c_;
    bool restosCarregados_ = false;
};

QString sistemaGerador(const ParametrosAnexo14XML& p)
{
    return QStringLiteral("KVEL - Sistema de Contabilidade Publica (V%1)").arg(p.versaoSistema);
}

// The court reads an empty list as its opening and closing lines apart.
QStringList linhasAnexo(const pugi::xml_document& doc)
{
    static const QRegularExpression vazia(QStringLiteral("^(\\s*)<(Lista\\w*)></\\2>$"));
    QStringList linhas;
    for (const QString& l : linhasDocumentoXML(doc)) {
        const QRegularExpressionMatch m = vazia.match(l);
        if (m.hasMatch())
            linhas << m.captured(1) + u'<' + m.captured(2) + u'>'
                   << m.captured(1) + QStringLiteral("</") + m.captured(2) + u'>';
        else
            linhas << l;
    }
    return linhas;
}

} // namespace

ParametrosAnexo14XML parametrosAnexo14XML(const ValoresSiai& v)
{
    ParametrosAnexo14XML p;
    p.pasta = v.pasta;
    p.unidade = v.codigoUnidade;
    p.inicio = v.dataInicial;
    p.fim = v.dataFinal;
    p.restos = v.restosAnexo14;
    p.competencia = v.competencia;
    p.versaoSistema = v.versaoSistema;
    p.unidadeGestora = v.unidadeGestora;
    p.hoje = QDate::currentDate();
    return p;
}

std::optional<QString> codigoJurisdicionadoSiai(const QString& unidade)
{
    for (const Jurisdicionado& j : kJurisdicionados)
        if (unidade == QLatin1String(j.unidade))
            return QString::fromLatin1(j.codigo);
    return std::nullopt;
}

QString dataXmlSiai(const QDate& data)
{
    return (data.isValid() ? data : QDate(1899, 12, 30)).toString(QStringLiteral("yyyy-MM-dd"));
}

QString chaveXmlSiai(std::int64_t chave)
{
    return CompletarZeros(chave, 7);
}

QString documentoCredorXmlSiai(const QString& documento, const QString& tipoCredor)
{
    return tipoCredor.trimmed() == QStringLiteral("1") ? documento.mid(3, 11) : documento;
}

namespace {

// Of a longer text, the `n` characters before its last one (the court's
// layout drops the last character, a check digit or a series letter); a
// shorter integer without its leading zeros; any other text as it stands.
QString ultimosOuInteiro(const QString& texto, int n)
{
    if (texto.size() > n)
        return texto.mid(texto.size() - n - 1, n);
    bool ok = false;
    const qlonglong v = texto.toLongLong(&ok);
    return ok ? QString::number(v) : texto;
}

} // namespace

QString numeroNotaFiscalXmlSiai(const QString& numero)
{
    return ultimosOuInteiro(numero, 9);
}

QString serieNotaFiscalXmlSiai(const QString& serie)
{
    return ultimosOuInteiro(serie, 3);
}

QString modalidadeLicitacaoXml2020(const QString& tpLici)
{
    bool ok = false;
    const int n = tpLici.trimmed().toInt(&ok);
    if (!ok || n < 0 || n >= int(std::size(kModalidades)))
        return QStringLiteral("42");
    return QString::fromLatin1(kModalidades[n]);
}

std::optional<QString> tipoEmpenhoXml2020(const QString& tpEmpenho)
{
    bool ok = false;
    const int n = tpEmpenho.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    switch (n) {
    case 1:
        return QStringLiteral("1");
    case 2:
        return QStringLiteral("3");
    case 3:
        return QStringLiteral("2");
    default:
        return QString();
    }
}

QString tipoInstrumentoProgramaXml(const QString& tipoAcao)
{
    const QString t = tipoAcao.trimmed();
    if (t == QStringLiteral("P"))
        return QStringLiteral("1");
    if (t == QStringLiteral("E"))
        return QStringLiteral("3");
    return QStringLiteral("2");
}

int prazoMaximoLiquidacaoSiai(int ano, const QDate& hoje)
{
    const qint64 n = std::abs(hoje.daysTo(QDate(ano, 12, 31)));
    return n > 0 ? int(n) : 1;
}

ArquivosAnexo14XML arquivosAnexo14XML(const ParametrosAnexo14XML& p)
{
    const std::optional<QString> j = codigoJurisdicionadoSiai(p.unidade);
    if (!j)
        throw FalhaArquivo(kMsgUnidadeSemJurisdicionado.arg(p.unidade));
    const QString base = QDir(p.pasta).filePath(*j + u'_' + p.competencia);
    return {base + QStringLiteral("_Anexo14.xml"), base + QStringLiteral("_Anexo14DadosComplementares.xml")};
}

void montarAnexo14XML(db::Database& banco, const ParametrosAnexo14XML& p, pugi::xml_document& doc)
{
    const std::optional<QString> j = codigoJurisdicionadoSiai(p.unidade);
    if (!j)
        throw FalhaArquivo(kMsgUnidadeSemJurisdicionado.arg(p.unidade));
    pugi::xml_node raiz = doc.append_child("Anexo14");
    folhas(raiz, {{"CodigoUnidadeJurisdicionada", *j},
                  {"DataPeriodoInicial", dataXmlSiai(p.inicio)},
                  {"DataPeriodoFinal", dataXmlSiai(p.fim)},
                  {"SistemaGerador", sistemaGerador(p)}});
    Montagem m(banco, p);
    m.pessoas(raiz);
    m.empenhos(raiz);
    m.liquidacoes(raiz);
    m.caixa(raiz);
}

void montarDadosComplementaresXML(db::Database& banco, const ParametrosAnexo14XML& p, pugi::xml_document& doc)
{
    const std::optional<QString> j = codigoJurisdicionadoSiai(p.unidade);
    if (!j)
        throw FalhaArquivo(kMsgUnidadeSemJurisdicionado.arg(p.unidade));
    const QString ano = p.competencia.mid(2, 4);
    pugi::xml_node raiz = doc.append_child("DadosComplementares");
    folhas(raiz, {{"CodigoUnidadeJurisdicionada", *j}, {"AnoReferencia", ano}, {"SistemaGerador", sistemaGerador(p)}});
    pugi::xml_node programas = raiz.append_child("ListaPrograma");
    percorrer(banco, kXmlSqlProgramas, {}, [&](const db::Query& q) {
        folhas(programas.append_child("Programa"), {{"CodigoPrograma", QStringLiteral("0") + textoCampo(q.field(0))},
                                                    {"DescricaoPrograma", q.field(1).asString()}});
    });
    std::map<QString, std::pair<QString, QString>> acoes; // CODIGO: TIPO, DESCR
    percorrer(banco, kXmlSqlAcoes, {}, [&](const db::Query& q) {
        acoes[textoCampo(q.field(0))] = {textoCampo(q.field(1)), q.field(2).asString()};
    });
    pugi::xml_node instrumentos = raiz.append_child("ListaInstrumentoPrograma");
    percorrer(banco, kXmlSqlInstrumentos, {{QStringLiteral("ano"), ano}}, [&](const db::Query& q) {
        const QString acao = textoCampo(q.field(1));
        const auto a = acoes.find(acao);
        folhas(
            instrumentos.append_child("InstrumentoPrograma"),
            {{"CodigoPrograma", QStringLiteral("0") + textoCampo(q.field(0))},
             {"CodigoInstrumentoPrograma", QStringLiteral("0") + acao},
             {"DescricaoInstrumentoPrograma", a == acoes.end() ? QString() : a->second.second},
             {"TipoInstrumentoPrograma", tipoInstrumentoProgramaXml(a == acoes.end() ? QString() : a->second.first)}});
    });
}

ArquivosAnexo14XML GerarSIAI_Anexo14_XML_2020(db::Database& banco, const ParametrosAnexo14XML& p)
{
    const ArquivosAnexo14XML a = arquivosAnexo14XML(p);
    pugi::xml_document anexo, complementares;
    montarAnexo14XML(banco, p, anexo);
    montarDadosComplementaresXML(banco, p, complementares);
    // Both written whole under temporary names before either is put in place.
    ArquivoTexto f1(a.anexo14, Codificacao::Windows1252);
    ArquivoTexto f2(a.complementares, Codificacao::Windows1252);
    for (const QString& l : linhasAnexo(anexo))
        f1.escreverLinha(l);
    for (const QString& l : linhasAnexo(complementares))
        f2.escreverLinha(l);
    f1.concluir();
    f2.concluir();
    return a;
}

std::optional<QString> conferirAnexo14XML(db::Database& banco, const ParametrosAnexo14XML& p)
{
    if (!codigoJurisdicionadoSiai(p.unidade))
        return kMsgUnidadeSemJurisdicionado.arg(p.unidade);
    try {
        Montagem(banco, p).conferirOrdenadores();
    } catch (const FalhaArquivo& f) {
        return f.motivo();
    }
    return std::nullopt;
}

std::optional<QString> conferenciaAnexo14XML_2020(db::Database& banco, const ValoresSiai& v)
{
    return conferirAnexo14XML(banco, parametrosAnexo14XML(v));
}

void geradorAnexo14XML_2020(db::Database& banco, const ValoresSiai& v, const QString&)
{
    GerarSIAI_Anexo14_XML_2020(banco, parametrosAnexo14XML(v));
}

} // namespace tavrin
