#include "registries/RegistrosPatrimonio.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/TravaLinha.h"
#include "registries/Registry.h"

#include <QDate>

namespace tavrin {

namespace {

const QString kSqlContasBens = QStringLiteral(R"(select * from TBCONTABIL_PCASP where ESCRITURACAO = 'S'
   and substring(CODIGO from 1 for 5) in ('12311', '12321', '12411', '12421', '12431') order by CODIGO)");
const QString kSqlContasPadrao = QStringLiteral(R"(select * from TBCONTABIL_PCASP order by CODIGO)");
const QString kSqlProximoBem =
    QStringLiteral(R"(select coalesce(max(CODIGO), 0) + 1 from TBBENS where CODIGO < :limite)");
// No key ties an asset to the commitments that name it (years already kept
// may name assets no longer registered): the delete looks for them itself,
// after locking the row as a commitment's save does, so a save under way on
// another workstation is waited for and its commitment then seen.
const QString kSqlTravarBem = QStringLiteral(R"(select CODIGO from TBBENS where CODIGO = :codigo with lock)");
const QString kSqlBemEmUso = QStringLiteral(R"(select count(*) from TBEMPENHO where NUMEROBENS = :codigo)");
const QString kSqlProximoOrcDemoc = QStringLiteral(R"(select coalesce(max(CODIGO), 0) + 1 from TBORC_DEMOC)");
const QString kSqlBuscaConcedente =
    QStringLiteral(R"(select * from TBCONVENIO where CONCEDENTE containing :texto order by CONCEDENTE)");
const QString kSqlBuscaConvenente =
    QStringLiteral(R"(select * from TBCONVENIO where CONVENENTE containing :texto order by CONVENENTE)");

const QStringList kTiposBem = {QStringLiteral("Aquisição"), QStringLiteral("Baixa - Alienação"),
                               QStringLiteral("Baixa - Inservíveis")};
const QStringList kSituacoesConvenio = {QStringLiteral("1 - Adimplente"), QStringLiteral("2 - Inadiplente"),
                                        QStringLiteral("3 - Concluído")};

CampoRegistro opcoesPatrimonio(const QString& nome, const QString& rotulo, const QStringList& textos,
                               const QStringList& valores)
{
    CampoRegistro c = campoRegistro(nome, rotulo, Entrada::Radio);
    c.textos = textos;
    c.valores = valores;
    return c;
}

RegistryDef base(const QString& classe, const QString& caption, const QString& aba, const QString& tabela,
                 const QString& dataset)
{
    RegistryDef d;
    d.classe = classe;
    d.caption = caption;
    d.abaLista = aba;
    d.tabela = tabela;
    d.dataset = dataset;
    return d;
}

int proximoBem(Registry& r)
{
    return int(r.banco().value(kSqlProximoBem, {{QStringLiteral("limite"), kLimiteCodigoBens}}).asInteger());
}

bool preenchido(Registry& r, const char* coluna)
{
    return !r.valor(QString::fromLatin1(coluna)).isNull();
}
int tamanho(Registry& r, const char* coluna)
{
    return int(r.texto(QString::fromLatin1(coluna)).trimmed().size());
}

} // namespace

RegistryDef registroBens()
{
    RegistryDef d = base(QStringLiteral("TFrmBens"), QStringLiteral("Cadastro de Bens Móveis e Imóveis"),
                         QStringLiteral("Bens"), QStringLiteral("TBBENS"), QStringLiteral("cdsTBBens"));
    d.descricao = QStringLiteral("DESCRICAO");
    d.codigoInteiro = true;
    d.larguraCodigo = 4;
    d.semQuebra = true;
    d.sqlLista = QStringLiteral("select * from TBBENS order by CODIGO");
    d.sqlBusca = QStringLiteral("select * from TBBENS where DESCRICAO starting with :texto order by CODIGO");
    d.msgRecusa = kMsgBemReferenciado;
    d.grade = {{"CODIGO", "Código", "00000"},     {"DESCRICAO", "Descrição", {}},
               {"LOTACAO", "Destinado a...", {}}, {"DTAQUISICAO", "Data de Aquisição", {}},
               {"VALOR", "Valor", "#,##0.00"},    {"NTOMB", "Nº Tombamento", {}}};
    CampoRegistro conta = campoRegistro("CONTABIL_PCASP", kRotuloContaBem, Entrada::Lookup);
    conta.lookupDataset = "cdsContasPCASP";
    conta.lookupChave = "CODIGO";
    conta.lookupTexto = "DESCRICAO";
    d.campos = {campoRegistro("CODIGO", "Código", Entrada::Digitos, 5),
                campoRegistro("DESCRICAO", kRotuloDescricaoBem, Entrada::Memo, 250),
                campoRegistro("LOTACAO", kRotuloLotacaoBem, Entrada::Maiuscula, 50),
                campoRegistro("DTAQUISICAO", kRotuloAquisicaoBem, Entrada::Data),
                opcoesPatrimonio("TIPO", "Tipo", kTiposBem, {"1", "2", "3"}),
                campoRegistro("VALOR", kRotuloValorBem, Entrada::Dinheiro),
                opcoesPatrimonio("INCORPORA", "Incorporar ao Patrimônio?*", {"Sim", "Não"}, {"S", "N"}),
                campoRegistro("NTOMB", "Nº Tombamento", Entrada::Texto, 12),
                conta};
    d.focoInclusao = d.focoAlteracao = QStringLiteral("VALOR");
    d.aoAbrir = [](Registry& r) { r.lista(QStringLiteral("cdsContasPCASP")).reopen(kSqlContasBens); };
    d.aoFechar = [](Registry& r) {
        db::Dataset& contas = r.lista(QStringLiteral("cdsContasPCASP"));
        contas.close();
        contas.setCommandText(kSqlContasPadrao);
    };
    d.proximoCodigo = proximoBem;
    // A liquidation or a payment names its asset through its commitment.
    d.excluirJunto = [](Registry& r, db::Transaction& t) {
        db::travarLinhas(r.banco(), t, kSqlTravarBem, {{QStringLiteral("codigo"), r.valor(QStringLiteral("CODIGO"))}});
        if (r.banco()
                .value(kSqlBemEmUso, {{QStringLiteral("codigo"), r.valor(QStringLiteral("CODIGO"))}}, &t)
                .asInteger() > 0)
            throw db::DbError(kMsgBemReferenciado);
    };
    // A new asset's code is given at the save, so it is not shown; an
    // altered one shows its code, which cannot change.
    d.aoIncluir = [](Registry& r) {
        r.habilitar(QStringLiteral("CODIGO"), false);
        r.mostrarCampo(QStringLiteral("CODIGO"), false);
        r.definir(QStringLiteral("TIPO"), QStringLiteral("1"));
        r.definir(QStringLiteral("INCORPORA"), QStringLiteral("S"));
    };
    d.aoAlterar = [](Registry& r) { r.mostrarCampo(QStringLiteral("CODIGO"), true); };
    // The fields are the table's save rules, the first at fault named; an
    // asset without its account is refused with both messages.
    d.valido = [](Registry&) { return true; };
    d.regrasComRecusa = {QStringLiteral("bem.conta-pcasp")};
    d.antesGravar = [](Registry& r) {
        if (r.modo() != Registry::Modo::Inclusao)
            return;
        r.definir(QStringLiteral("MMAA"), ctx().CompetenciaAtual);
        // The code is taken at the save, so two workstations do not hand out the same one.
        r.definir(QStringLiteral("CODIGO"), proximoBem(r));
    };
    return d;
}

RegistryDef registroConvenio()
{
    RegistryDef d = base(QStringLiteral("TFrmConvenio"), QStringLiteral("Cadastro de Convênios Firmados"),
                         QStringLiteral("Convênios"), QStringLiteral("TBCONVENIO"), QStringLiteral("cdsTBConvenio"));
    d.codigo = QStringLiteral("NUMERO");
    d.descricao = QStringLiteral("CONCEDENTE");
    d.larguraCodigo = 8;
    d.buscaQualquerTamanho = true;
    d.semQuebra = true;
    d.carimbos = false;
    d.incluirRecarrega = false;
    d.alterarRecarrega = false;
    d.sqlLista = QStringLiteral("select * from TBCONVENIO order by NUMERO");
    // Found by its number, or by either party as the text is typed (any
    // part of the name).
    d.rotuloBuscaCodigo = QStringLiteral("Por Número");
    d.buscas = {
        {QStringLiteral("edPorConcedente"), QStringLiteral("Por Concedente"), 50, false, true, {}, buscarConcedente},
        {QStringLiteral("edPorConvenente"), QStringLiteral("Por Convenente"), 50, false, true, {}, buscarConvenente}};
    d.msgCodigoAusente = kMsgNumeroNaoCadastrado;
    d.msgRecusa = kMsgConvenioReferenciado;
    d.aposRecusa = RegistryDef::AposRecusa::Recarregar;
    // The list shows the agreement's dates and both amounts under the titles
    // the table's own fields carry.
    d.grade = {{"NUMERO", "Número", {}},
               {"DT_CELEBRACAO", "Data Celebração", {}},
               {"DT_PUBLICACAO", "Data Publicação", {}},
               {"DT_VIRGENCIA", "Data Virgência", {}},
               {"VALOR_CONV", "Valor do Convênio", "#,##0.00"},
               {"VALOR_CONTRA", "Valor da Contra Partida", "#,##0.00"},
               {"CONCEDENTE", "Concedente", {}},
               {"CONVENENTE", "Convenente", {}},
               {"SITUACAO", "Situação", {}}};
    d.campos = {campoRegistro("NUMERO", "Número*", Entrada::Maiuscula, 8),
                campoRegistro("DT_CELEBRACAO", "Celebração*", Entrada::Data),
                campoRegistro("DT_PUBLICACAO", "Publicação*", Entrada::Data),
                campoRegistro("DT_VIRGENCIA", "Vigência*", Entrada::Data),
                campoRegistro("VALOR_CONV", "Valor do Convênio*", Entrada::Dinheiro),
                campoRegistro("VALOR_CONTRA", "Valor da Contrapartida*", Entrada::Dinheiro),
                campoRegistro("CONCEDENTE", "Concedente*", Entrada::Maiuscula, 50),
                campoRegistro("CONVENENTE", "Convenente*", Entrada::Maiuscula, 50),
                campoRegistro("OBJETIVO", "Objetivo*", Entrada::Memo, 255),
                campoRegistro("JUSTIFICATIVA", "Justificativa*", Entrada::Memo, 255),
                opcoesPatrimonio("SITUACAO", "Situação", kSituacoesConvenio, {"1", "2", "3"})};
    d.focoInclusao = QStringLiteral("NUMERO");
    d.focoAlteracao = QStringLiteral("CONCEDENTE");
    d.aoIncluir = [](Registry& r) { r.definir(QStringLiteral("SITUACAO"), 1); };
    d.valido = [](Registry& r) {
        const int numero = tamanho(r, "NUMERO");
        // An empty amount is refused; zero is a value ("0,00").
        return numero > 0 && numero <= 8 && tamanho(r, "CONCEDENTE") > 3 && tamanho(r, "CONVENENTE") > 3 &&
               preenchido(r, "DT_CELEBRACAO") && preenchido(r, "DT_PUBLICACAO") && preenchido(r, "DT_VIRGENCIA") &&
               preenchido(r, "VALOR_CONV") && preenchido(r, "VALOR_CONTRA") && tamanho(r, "OBJETIVO") > 3 &&
               tamanho(r, "JUSTIFICATIVA") > 3;
    };
    return d;
}

void buscarConcedente(Registry& r, const QString& texto)
{
    r.reabrir(kSqlBuscaConcedente, {{QStringLiteral("texto"), texto.toUpper()}});
}

void buscarConvenente(Registry& r, const QString& texto)
{
    r.reabrir(kSqlBuscaConvenente, {{QStringLiteral("texto"), texto.toUpper()}});
}

RegistryDef registroOrcamentoDemocratico()
{
    RegistryDef d =
        base(QStringLiteral("TFrmOrcamentoDemocratico"), QStringLiteral("Cadastro de Orçamento Democrático"),
             QStringLiteral("Orçamento Democrático"), QStringLiteral("TBORC_DEMOC"), QStringLiteral("cdsTBOrc_Democ"));
    d.descricao = QStringLiteral("DESCRICAO");
    d.codigoInteiro = true;
    d.larguraCodigo = 4;
    d.carimbos = false;
    d.incluirRecarrega = false;
    d.alterarRecarrega = false;
    d.sqlLista = QStringLiteral("select * from TBORC_DEMOC order by CODIGO");
    d.sqlBusca = QStringLiteral("select * from TBORC_DEMOC where DESCRICAO starting with :texto order by CODIGO");
    d.msgRecusa = kMsgOrcDemocReferenciado;
    d.aposRecusa = RegistryDef::AposRecusa::SoMensagem;
    d.grade = {{"CODIGO", "Código", "00000"}, {"REGIAO", "Região", {}}, {"DESCRICAO", "Descrição", {}}};
    d.campos = {campoRegistro("CODIGO", "Código", Entrada::Digitos, 5),
                campoRegistro("REGIAO", "Número da Região*", Entrada::Digitos, 9),
                campoRegistro("DESCRICAO", "Descrição*", Entrada::Memo, 255)};
    d.focoInclusao = d.focoAlteracao = QStringLiteral("REGIAO");
    d.proximoCodigo = [](Registry& r) { return int(r.banco().value(kSqlProximoOrcDemoc).asInteger()); };
    d.aoIncluir = [](Registry& r) { r.habilitar(QStringLiteral("CODIGO"), false); };
    d.valido = [](Registry& r) { return preenchido(r, "REGIAO") && tamanho(r, "DESCRICAO") > 2; };
    d.antesGravar = [](Registry& r) {
        if (r.modo() == Registry::Modo::Inclusao)
            r.definir(QStringLiteral("CODIGO"), int(r.banco().value(kSqlProximoOrcDemoc).asInteger()));
    };
    return d;
}

} // namespace tavrin
