/*
 * Describes the registry of payroll grouping codes as a RegistryDef and fills the same table,
 * TBGRUPOFOLHA, from a text file. Building the definition touches no data: its SQL and lambdas
 * wait for a Registry, which the lambdas receive as their argument. The import button leads to the
 * file choice and then to importarGruposFolha, which inserts straight into the database instead of
 * through the registry's fields, so it reloads the registry at the end. Both ways take the
 * managing unit and MMAA from ctx().
 */
#include "registries/CadastroGrupoFolha.h"

#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "core/Windows1252.h"
#include "registries/Registry.h"
#include "registries/RegistrosOrcamento.h"

#include <QFile>

namespace tavrin {

namespace {

// The unit of a liquidation is reached through its ORGAO, so the same code used only by another
// unit's liquidations does not count.
const QString kSqlEmUso = QStringLiteral(R"(
select count(*) from TBLIQUIDACAO
 where GRUPOFOLHA = :codigo and ORGAO in (select CODIGO from TBORGAO where UND_GESTORA = :ug))");
const QString kSqlExiste = QStringLiteral(R"(
select count(*) from TBGRUPOFOLHA where CODIGO = :codigo and UND_GESTORA = :ug)");
const QString kSqlInserir = QStringLiteral(R"(
insert into TBGRUPOFOLHA (CODIGO, DESCRICAO, UND_GESTORA, MMAA) values (:codigo, :descricao, :ug, :mmaa))");

} // namespace

RegistryDef registroGrupoFolha()
{
    RegistryDef d =
        registroBase(QStringLiteral("TFrmCAD_AgrupamentoFolhaPagamento"),
                     QStringLiteral("Códigos de Agrupamento da Folha de Pagamento "), QStringLiteral("Grupos da Folha"),
                     QStringLiteral("TBGRUPOFOLHA"), QStringLiteral("cdsTBGrupoFolha"), 10, kMsgGrupoFolhaEmUso);
    d.descricao = QStringLiteral("DESCRICAO");
    d.codigoDigitos = true;
    d.carimbos = false;
    d.buscaQualquerTamanho = true;
    d.incluirRecarrega = false;
    d.alterarRecarrega = false;
    d.aposRecusa = RegistryDef::AposRecusa::Recarregar;
    d.sqlLista = QStringLiteral("select * from TBGRUPOFOLHA where UND_GESTORA = :ug order by CODIGO");
    d.sqlBusca = QStringLiteral(
        "select * from TBGRUPOFOLHA where DESCRICAO starting with :texto and UND_GESTORA = :ug order by DESCRICAO");
    // A code is unique within the managing unit chosen for the row.
    d.sqlDuplicado =
        QStringLiteral("select count(*) from TBGRUPOFOLHA where CODIGO = :codigo and UND_GESTORA = :ugLinha");
    d.msgDuplicado = kMsgGrupoFolhaDuplicado;
    d.msgGravacaoRecusada = kMsgGrupoFolhaDuplicado;
    // The two units can differ: :ug is the current one and filters the list and the search, while
    // :ugLinha is the one chosen in the row and serves the duplicate check.
    d.parametros = [](Registry& r) {
        return db::Params{{QStringLiteral("ug"), ctx().UnidadeGestora},
                          {QStringLiteral("ugLinha"), r.texto(QStringLiteral("UND_GESTORA"))}};
    };
    d.grade = {{"CODIGO", "Código", {}}, {"DESCRICAO", "Descrição", {}}, {"UND_GESTORA", "Cód. Unid. Gestora", {}}};
    CampoRegistro ug;
    ug.nome = "UND_GESTORA";
    ug.rotulo = kRotuloUnidadeGrupoFolha;
    ug.entrada = Entrada::Lookup;
    ug.lookupDataset = "tbEmpresa";
    ug.lookupChave = "UND_GESTORA";
    ug.lookupTexto = "RAZSOC";
    d.campos = {campoRegistro(QStringLiteral("CODIGO"), kRotuloCodigoGrupoFolha, Entrada::Digitos, 10),
                campoRegistro(QStringLiteral("DESCRICAO"), kRotuloDescricaoGrupoFolha, Entrada::Maiuscula, 80), ug};
    d.botoes = {
        {QStringLiteral("btnImportar"), QStringLiteral("Importar Códigos"), true, importarGruposFolhaEscolhendo}};
    d.aoAbrir = [](Registry& r) { r.lista(QStringLiteral("tbEmpresa")).open(); };
    d.aoFechar = [](Registry& r) { r.lista(QStringLiteral("tbEmpresa")).close(); };
    // Pads a short code with zeros on the left, so "123" becomes "0000000123". An empty code stays
    // empty instead of turning into ten zeros, which would pass for a filled field.
    d.aoSair["CODIGO"] = [](Registry& r) {
        const QString codigo = r.texto(QStringLiteral("CODIGO"));
        if (!codigo.isEmpty() && codigo.size() < 10)
            r.definir(QStringLiteral("CODIGO"), codigo.rightJustified(10, QLatin1Char('0')));
    };
    // Code, description and managing unit are the table's save rules.
    d.valido = [](Registry&) { return true; };
    // MMAA is set on insertion only; an alteration keeps the value the row was created with.
    d.antesGravar = [](Registry& r) {
        if (r.modo() == Registry::Modo::Inclusao)
            r.definir(QStringLiteral("MMAA"), ctx().CompetenciaAtual);
    };
    // A code used by a liquidation of the unit is refused as the database would refuse it.
    d.excluirJunto = [](Registry& r, db::Transaction& t) {
        // The count runs inside the delete's own transaction, and the exception is what stops the
        // deletion.
        const db::Params p{{QStringLiteral("codigo"), r.texto(QStringLiteral("CODIGO"))},
                           {QStringLiteral("ug"), ctx().UnidadeGestora}};
        if (r.banco().value(kSqlEmUso, p, &t).asInteger() > 0)
            throw db::DbError(kMsgGrupoFolhaEmUso);
    };
    return d;
}

// Works in two passes: the first checks the unit of the whole file, the second inserts line by
// line. A return of 0 therefore means either a refused file or one that had nothing new.
int importarGruposFolha(Registry& r, const QString& arquivo)
{
    QFile f(arquivo);
    if (arquivo.isEmpty() || !f.open(QIODevice::ReadOnly))
        return 0;
    const QString conteudo = textoWindows1252(f.readAll());
    // readAll reports no failure by itself, so a read that broke halfway is caught here, before a
    // partial text is imported.
    if (f.error() != QFileDevice::NoError)
        return 0;
    QStringList linhas;
    for (QString l : conteudo.split(QLatin1Char('\n'))) {
        // The split leaves the carriage return of Windows line ends, which would otherwise count
        // as part of the description.
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        // Blank lines are dropped here because the unit check below would take one for a line of
        // another unit and refuse the file.
        if (!l.trimmed().isEmpty())
            linhas << l;
    }
    const QString ug = ctx().UnidadeGestora;
    // Every line must be of the current managing unit, or nothing is imported.
    for (const QString& l : linhas)
        if (l.left(6) != ug) {
            ui().error(kMsgArquivoOutraUnidade);
            return 0;
        }
    const int tamanhoDescricao = 80;
    int incluidos = 0;
    for (const QString& l : linhas) {
        const QString codigo = l.mid(6, 10).trimmed();
        if (codigo.isEmpty())
            continue;
        // The try is inside the loop so that a database error costs only its own line; rows
        // inserted before it stay and the following ones are still attempted.
        try {
            const db::Params chave{{QStringLiteral("codigo"), codigo}, {QStringLiteral("ug"), ug}};
            if (r.banco().value(kSqlExiste, chave).asInteger() > 0)
                continue;
            // Only trailing spaces are removed, so leading ones are kept. The file's 98 columns
            // are wider than the 80 characters the registry's field accepts, hence the cut at the
            // insert.
            QString descricao = l.mid(16, 98);
            while (descricao.endsWith(QLatin1Char(' ')))
                descricao.chop(1);
            r.banco().execute(kSqlInserir, {{QStringLiteral("codigo"), codigo},
                                            {QStringLiteral("descricao"), descricao.left(tamanhoDescricao)},
                                            {QStringLiteral("ug"), ug},
                                            {QStringLiteral("mmaa"), ctx().CompetenciaAtual}});
            ++incluidos;
        } catch (const db::DbError&) {
            ui().error(kMsgErroGravarCodigo + codigo);
        }
    }
    // Shown even when some lines were skipped or refused; only the returned count tells how many
    // went in.
    ui().info(kMsgImportacaoConcluida);
    r.recarregar();
    return incluidos;
}

void importarGruposFolhaEscolhendo(Registry& r)
{
    ui().message(kCaptionSistema, kMsgSelecioneArquivo, MsgIcon::Question);
    // A cancelled dialog gives no path, and nothing is imported.
    const auto arquivo = ui().chooseOpenFile(kCaptionSistema, ctx().PastaPrograma, QStringLiteral("*.TXT"));
    if (arquivo)
        importarGruposFolha(r, *arquivo);
}

} // namespace tavrin
