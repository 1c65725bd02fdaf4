/*
 * Builds the definitions of three registries, one for programmes and two for child tables tied to
 * a programme by the PROGRAMA column; the behaviour sits in the callbacks stored in each
 * definition. The programme's callbacks fill the two child grids and, before opening a child
 * window, put the current programme in programaSelecionado(). The child definitions read that
 * shared value for their list parameter, heading and new rows, so it has to be set before they
 * open. A delete first looks for references in other tables, then removes the child rows inside
 * the transaction it is handed.
 */
#include "registries/CadastroPrograma.h"

#include "core/Currency.h"
#include "core/Interaction.h"
#include "registries/Registry.h"
#include "registries/RegistrosOrcamento.h"
#include "registries/RegistrosPlano.h"

namespace tavrin {

namespace {

// The tables that use a programme; TBRESTOSAPG has no key to refuse the delete by itself.
const QStringList kTabelasComPrograma = {QStringLiteral("DESPESA"), QStringLiteral("TBDESPESAEXERCANT"),
                                         QStringLiteral("TBLOADESPESAS"), QStringLiteral("TBRESTOSAPG")};
const QString kSqlApagarObjetivos = QStringLiteral(R"(delete from TBOBJETIVO_PROGRAMA where PROGRAMA = :programa)");
const QString kSqlApagarIndicadores =
    QStringLiteral(R"(delete from TBINDICADORES_PROGRAMA where PROGRAMA = :programa)");

// Keeps a child grid's dataset, its table and the window that edits it together, so the helpers
// below cannot mix one child's dataset with the other's table. The pointers are to string
// literals, which live as long as the program.
struct Filha {
    const char* dataset;
    const char* tabela;
    const char* janela;
};
const Filha kObjetivos{"cdsTBObj_Programa", "TBOBJETIVO_PROGRAMA", "TFrmObjetivo_Programa"};
const Filha kIndicadores{"cdsTBIndicadores_Programa", "TBINDICADORES_PROGRAMA", "TFrmIndicador_Programa"};

// The child grid of the programme's rows; a null code empties it.
void carregarFilha(Registry& r, const Filha& f, const QString& programa)
{
    // The previous programme's parameter is cleared before either statement is opened, because the
    // statement for an empty code has no :programa at all.
    db::Dataset& ds = r.lista(QString::fromLatin1(f.dataset));
    ds.close();
    ds.clearParams();
    if (programa.isEmpty()) {
        // An open query is used instead of a closed dataset, so that the columns can still be
        // titled.
        ds.reopen(QStringLiteral("select * from %1 where PROGRAMA is null").arg(QLatin1String(f.tabela)));
        Registry::rotularColunas(ds, {{"CODIGO", "Código", "0000"}, {"DESCRICAO", "Descrição", {}}});
        return;
    }
    ds.setParam(QStringLiteral("programa"), programa);
    // The table name is put into the text because an SQL parameter cannot stand for an identifier;
    // the code itself goes in as a parameter.
    ds.reopen(
        QStringLiteral("select * from %1 where PROGRAMA = :programa order by CODIGO").arg(QLatin1String(f.tabela)));
    Registry::rotularColunas(ds, {{"CODIGO", "Código", "0000"}, {"DESCRICAO", "Descrição", {}}});
}

void carregarFilhas(Registry& r, const QString& programa)
{
    carregarFilha(r, kObjetivos, programa);
    carregarFilha(r, kIndicadores, programa);
}

// The order matters: the child registry reads programaSelecionado() as it opens, so the code and
// description are stored first. The grid is reloaded afterwards to show what the window changed.
// Without a window handler only the reload takes place.
void abrirFilha(Registry& r, const Filha& f)
{
    const QString codigo = r.texto(QStringLiteral("CODIGO"));
    programaSelecionado() = {codigo, r.texto(QStringLiteral("DESCR"))};
    if (r.abrirJanela)
        r.abrirJanela(QString::fromLatin1(f.janela));
    carregarFilha(r, f, codigo);
}

// Looks at the loaded grid, not at the table, so carregarFilhas must have run for the current
// programme before the answer means anything.
bool semObjetivo(Registry& r)
{
    return r.lista(QString::fromLatin1(kObjetivos.dataset)).isEmpty();
}

void exigirObjetivo(Registry& r)
{
    ui().warning(kMsgObjetivoNecessario, kCaptionSistema);
    abrirFilha(r, kObjetivos);
}

// Child rows carry the programme's code, so their windows open only for a programme already saved.
// The first save moves the form to Alteracao, and from then on the same button works.
void botaoFilha(Registry& r, const Filha& f, const QString& aviso)
{
    if (r.modo() != Registry::Modo::Alteracao) {
        ui().warning(aviso, kCaptionSistema);
        return;
    }
    abrirFilha(r, f);
}

// Covers the plain fields; radio and lookup fields start from this result and get their texts,
// values or lookup columns afterwards.
CampoRegistro campo(const QString& nome, const QString& rotulo, Entrada e, int tamanho = 0)
{
    CampoRegistro c;
    c.nome = nome;
    c.rotulo = rotulo;
    c.entrada = e;
    c.tamanho = tamanho;
    c.semQuebra = true;
    return c;
}

// Objectives and indicators: integer codes numbered across the whole table,
// the list limited to the selected programme.
RegistryDef registroFilho(const QString& classe, const QString& caption, const QString& aba, const QString& tabela,
                          const QString& dataset, const QString& recusa, const QString& formato)
{
    RegistryDef d = registroBase(classe, caption, aba, tabela, dataset, 4, recusa);
    d.captionRecusa = kCaptionSistema;
    d.codigoInteiro = true;
    d.carimbos = false;
    d.semQuebra = true;
    d.descricao = QStringLiteral("DESCRICAO");
    d.alterarRecarrega = false;
    d.aposRecusa = RegistryDef::AposRecusa::SoMensagem;
    d.focoInclusao = QStringLiteral("DESCRICAO");
    d.sqlLista = QStringLiteral("select * from %1 where PROGRAMA = :programa order by CODIGO").arg(tabela);
    d.sqlBusca = QStringLiteral("select * from %1 where PROGRAMA = :programa and DESCRICAO starting with :texto "
                                "order by DESCRICAO")
                     .arg(tabela);
    // The selected programme is read each time the parameters are asked for, not when the
    // definition is built, so the list follows the programme last handed over.
    d.parametros = [](Registry&) { return db::Params{{QStringLiteral("programa"), programaSelecionado().codigo}}; };
    d.grade = {{"CODIGO", "Código", formato}, {"DESCRICAO", "Descrição", {}}};
    d.campos = {campo("lblPrograma", "Programa*", Entrada::Leitura), campo("CODIGO", "Código*", Entrada::Digitos, 6),
                campo("DESCRICAO", "Descrição*", Entrada::Memo, 150)};
    d.aoAbrir = [](Registry& r) {
        r.definirRotulo(QStringLiteral("lblPrograma"),
                        programaSelecionado().codigo + QStringLiteral(" - ") + programaSelecionado().descricao);
    };
    // The table name is captured by value because the callback outlives the reference received by
    // this function.
    d.proximoCodigo = [tabela](Registry& r) { return proximoCodigoTabela(r, tabela); };
    d.aoIncluir = [](Registry& r) { r.definir("PROGRAMA", programaSelecionado().codigo); };
    // A description needs at least six characters: "Obras" is refused and "Escola" passes.
    d.valido = [](Registry& r) { return r.valor("CODIGO").asInteger() > 0 && r.texto("DESCRICAO").size() > 5; };
    return d;
}

} // namespace

// The single instance is created on the first call and returned by reference, so what abrirFilha
// writes is what the child callbacks read.
ProgramaSelecionado& programaSelecionado()
{
    static ProgramaSelecionado p;
    return p;
}

RegistryDef registroPrograma()
{
    RegistryDef d = registroBase(QStringLiteral("TProgramaNovo"), QStringLiteral("Cadastro de Programas"),
                                 QStringLiteral("Programas"), QStringLiteral("TBPROGRAMA"),
                                 QStringLiteral("cdsTBPrograma"), 4, kMsgProgramaReferenciado);
    d.semQuebra = true;
    d.grade = {
        {"CODIGO", "Código", {}}, {"DESCR", "Descrição", {}}, {"OBJMILENIO", "Obj. Milênio", {}}, {"TIPO", "Tipo", {}}};
    CampoRegistro tipo = campo("TIPO", kRotuloTipoPrograma, Entrada::Radio);
    tipo.textos = kTiposPrograma;
    // Values pair with kTiposPrograma by position, so both lists must keep the same order and
    // length. The 2 that aoIncluir sets therefore selects "2 - Finalístico (Temático)".
    tipo.valores = {"1", "2", "3"};
    CampoRegistro macro = campo("MACROOBJETIVO", "Macroobjetivo", Entrada::Lookup);
    macro.lookupDataset = "cdsTBMacroObjetivo";
    macro.lookupChave = "CODIGO";
    macro.lookupTexto = "DESCRICAO";
    CampoRegistro milenio = campo("OBJMILENIO", kRotuloMilenioPrograma, Entrada::Radio);
    milenio.textos = kObjetivosMilenio;
    milenio.valores = primeirosCaracteres(kObjetivosMilenio);
    d.campos = {campo("CODIGO", kRotuloCodigoPrograma, Entrada::Texto, 4),
                campo("DESCR", kRotuloDescricaoPrograma, Entrada::Maiuscula, 50),
                campo("PUB_ALVO", kRotuloPublicoPrograma, Entrada::Texto, 50),
                tipo,
                macro,
                milenio};
    GradeFilha objetivos{QStringLiteral("Objetivo(s) *  "), QString::fromLatin1(kObjetivos.dataset), {}, {}};
    objetivos.botoes = {{QStringLiteral("btnObjetivos"), QStringLiteral("Objetivos"), false,
                         [](Registry& r) { botaoFilha(r, kObjetivos, kMsgGraveParaObjetivos); }}};
    GradeFilha indicadores{QStringLiteral("Indicadores "), QString::fromLatin1(kIndicadores.dataset), {}, {}};
    indicadores.botoes = {{QStringLiteral("btnIndicadores"), QStringLiteral("Indicadores"), false,
                           [](Registry& r) { botaoFilha(r, kIndicadores, kMsgGraveParaIndicadores); }}};
    d.filhas = {objetivos, indicadores};

    d.aoAbrir = [](Registry& r) {
        r.lista(QStringLiteral("cdsTBMacroObjetivo"))
            .reopen(QStringLiteral("select * from TBMACROOBJETIVO order by CODIGO desc"));
    };
    // These datasets were given other statements and parameters while the form was open; both are
    // undone so that their next use starts from the default text.
    d.aoFechar = [](Registry& r) {
        for (const char* nome : {"cdsTBMacroObjetivo", kObjetivos.dataset, kIndicadores.dataset}) {
            db::Dataset& ds = r.lista(QString::fromLatin1(nome));
            ds.clearParams();
            ds.restoreDefaultCommandText();
        }
    };
    // The empty code clears both grids, otherwise the rows of the programme seen before would
    // appear under the new one.
    d.aoIncluir = [](Registry& r) {
        carregarFilhas(r, {});
        r.definir("TIPO", 2);
        r.definir("OBJMILENIO", 9);
    };
    d.aoAlterar = [](Registry& r) { carregarFilhas(r, r.texto(QStringLiteral("CODIGO"))); };
    // The fields are the table's save rules, the first at fault named.
    d.valido = [](Registry&) { return true; };
    // After a first save the mode changes before anything else, so that botaoFilha and podeSair
    // already treat the programme as existing. The form then stays in edit and goes straight to
    // the objectives. Saving an existing programme only reloads the grids, and returns to edit
    // when no objective is found.
    d.depoisGravar = [](Registry& r) {
        const QString codigo = r.texto(QStringLiteral("CODIGO"));
        if (r.modo() == Registry::Modo::Inclusao) {
            r.definirModo(Registry::Modo::Alteracao);
            ui().info(kMsgCadastreObjetivos);
            carregarFilhas(r, codigo);
            r.dados().edit();
            // The code is locked because the objectives about to be entered store it in PROGRAMA.
            r.habilitar(QStringLiteral("CODIGO"), false);
            abrirFilha(r, kObjetivos);
            return;
        }
        carregarFilhas(r, codigo);
        if (semObjetivo(r)) {
            r.dados().edit();
            exigirObjetivo(r);
        }
    };
    // An inclusion not yet saved may be abandoned freely. For an existing programme without
    // objectives the answer is false even if one is entered in the window just opened; the next
    // attempt to leave finds it in the reloaded grid and passes.
    d.podeSair = [](Registry& r) {
        if (r.modo() == Registry::Modo::Alteracao && semObjetivo(r)) {
            exigirObjetivo(r);
            return false;
        }
        return true;
    };
    // Stops at the first table holding a row of this programme, before anything is deleted.
    d.antesExcluir = [](Registry& r) {
        const db::Params p{{QStringLiteral("programa"), r.texto(QStringLiteral("CODIGO"))}};
        for (const QString& tabela : kTabelasComPrograma)
            if (r.banco()
                    .value(QStringLiteral("select count(*) from %1 where PROGRAMA = :programa").arg(tabela), p)
                    .asInteger() > 0) {
                ui().message(kCaptionAtencao, kMsgProgramaReferenciado, MsgIcon::Error);
                return false;
            }
        return true;
    };
    // Both deletes join the transaction received, so the objectives and indicators come back if it
    // is rolled back.
    d.excluirJunto = [](Registry& r, db::Transaction& t) {
        const db::Params p{{QStringLiteral("programa"), r.texto(QStringLiteral("CODIGO"))}};
        r.banco().execute(kSqlApagarObjetivos, p, &t);
        r.banco().execute(kSqlApagarIndicadores, p, &t);
    };
    return d;
}

// The dataset and table named here must match kObjetivos, since the programme form shows the same
// rows in its own grid.
RegistryDef registroObjetivoPrograma()
{
    return registroFilho(QStringLiteral("TFrmObjetivo_Programa"), QStringLiteral("Cadastro dos Objetivos do Programa"),
                         QStringLiteral("Objetivos"), QStringLiteral("TBOBJETIVO_PROGRAMA"),
                         QStringLiteral("cdsTBObj_Programa"), QStringLiteral("Não foi possível excluir este objetivo!"),
                         QStringLiteral("0000"));
}

RegistryDef registroIndicadorPrograma()
{
    RegistryDef d = registroFilho(QStringLiteral("TFrmIndicador_Programa"),
                                  QStringLiteral("Cadastro dos Indicadores do Programa"), QStringLiteral("Indicadores"),
                                  QStringLiteral("TBINDICADORES_PROGRAMA"), QStringLiteral("cdsTBIndicadores_Programa"),
                                  QStringLiteral("Não foi possível excluir este indicador!"), QStringLiteral("00"));
    d.campos.push_back(campo("UND_MEDIDA", "Unidade de Medida*", Entrada::Maiuscula, 20));
    d.campos.push_back(campo("INDICE_APURACAO", "% Apuração no início do PPA*", Entrada::Dinheiro));
    d.campos.push_back(campo("INDICE_DESEJADO", "% Desejado ao final do PPA*", Entrada::Dinheiro));
    d.campos.push_back(campo("DATA", "Data de apuração*", Entrada::Data));
    // This replaces the callback set by registroFilho instead of adding to it, so PROGRAMA has to
    // be filled again; without it the new row would not appear in the list, which is filtered by
    // programme.
    d.aoIncluir = [](Registry& r) {
        r.definir("PROGRAMA", programaSelecionado().codigo);
        r.definir("UND_MEDIDA", "Unidade");
        r.definir("INDICE_APURACAO", Currency());
        r.definir("INDICE_DESEJADO", Currency());
    };
    // Also a full replacement, hence the repeated code and description checks. The unit needs
    // three characters or more, so "Kg" is refused; the two percentages are not judged here and
    // may stay at zero.
    d.valido = [](Registry& r) {
        return r.valor("CODIGO").asInteger() > 0 && r.texto("DESCRICAO").size() > 5 &&
               r.texto("UND_MEDIDA").size() > 2 && !r.valor("DATA").isNull();
    };
    return d;
}

} // namespace tavrin
