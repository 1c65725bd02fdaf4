/*
 * Builds the definition that drives the maintenance window of TBDESPESAEXERCANT: its searches,
 * grid, inputs, checks and messages. The table kClassificacao is the common source for the
 * classification inputs, the locking of the key, the opening and closing of the drop-down
 * datasets, the completeness test and the parameters of the duplicate test. The callbacks keep no
 * state of their own and work on the Registry they are handed. For a save, valido tests that the
 * row is complete and confirmar that a new key is free. What aoAbrir sets up in the datasets,
 * aoFechar takes down.
 */
#include "fiscal/anteriores/DespesasExercicioAnterior.h"

#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "fiscal/TdmRREOeRGF.h"
#include "fiscal/anteriores/CamposRegistro.h"
#include "fiscal/anteriores/MensagensAnteriores.h"
#include "registries/Registry.h"

namespace tavrin {

namespace {

const QString kSqlListaDespesas = QStringLiteral("select * from TBDESPESAEXERCANT order by MMAA desc");
// The cast gives the parameter its own length; without it Firebird would type it after the column,
// and a pattern lengthened by wildcards and escapes might not fit. The C++ literal '\\' reaches
// the database as a single backslash.
const QString kSqlPorMes = QStringLiteral(
    "select * from TBDESPESAEXERCANT where MMAA like cast(:padrao as varchar(40)) escape '\\' order by MMAA desc");
const QString kSqlPorAcao = QStringLiteral(
    "select * from TBDESPESAEXERCANT where ACAO like cast(:padrao as varchar(40)) escape '\\' order by MMAA desc");
// The parameter names are the column names in lower case, because chave() derives them that way; a
// placeholder renamed here would no longer be filled.
const QString kSqlDespesaDuplicada = QStringLiteral(
    "select count(*) from TBDESPESAEXERCANT where ORGAO = :orgao and FUNCAO = :funcao and SUBFUNCAO = :subfuncao "
    "and PROGRAMA = :programa and ACAO = :acao and NDESP = :ndesp and FONTE = :fonte and MMAA = :mmaa");

// The seven classification columns, each with its code box and drop-down.
const struct {
    // One name serves as table column, as input name and, in lower case, as SQL parameter.
    const char* coluna;
    // Holds accented UTF-8 text, so it is read with fromUtf8, while the plain ASCII fields go
    // through fromLatin1.
    const char* rotulo;
    const char* dataset;
    int tamanho;
} kClassificacao[] = {
    {"ORGAO", "Órgão*", "cdsTBOrgao", 5},
    {"FUNCAO", "Função*", "cdsTBFuncao", 2},
    {"SUBFUNCAO", "Sub Função*", "cdsTBSubFuncao", 3},
    {"PROGRAMA", "Programa*", "cdsTBPrograma", 4},
    {"ACAO", "Ação*", "cdsTBAcao", 4},
    {"NDESP", "Nat. Desp.*", "cdsTBNDesp", 10},
    {"FONTE", "Fonte*", "cdsTBFonte", 3},
};

// Empty text leaves the current list as it is. The escaping comes before the two % are added, so
// only those two act as wildcards: "05" becomes "%05%" and finds 052020 as well as 102005.
void buscarContendo(Registry& r, const QString& sql, const QString& texto)
{
    if (texto.isEmpty())
        return;
    r.reabrir(sql, {{QStringLiteral("padrao"), u'%' + escaparLike(texto) + u'%'}});
    if (r.dados().isEmpty()) {
        ui().error(kMsgDespesaNaoCadastrada);
        r.recarregar();
    }
}

// The classification and the month form the key, open for a new row and locked for an existing
// one. The duplicate test in confirmar skips edits, so it relies on this lock.
void chavesDespesaHabilitadas(Registry& r, bool sim)
{
    for (const auto& c : kClassificacao)
        r.habilitar(QString::fromLatin1(c.coluna), sim);
    r.habilitar(QStringLiteral("MMAA"), sim);
}

// Binds the current input texts to the eight placeholders of kSqlDespesaDuplicada: ORGAO goes in
// as orgao, and the month is added last because it is not part of kClassificacao.
db::Params chave(Registry& r)
{
    db::Params p;
    for (const auto& c : kClassificacao)
        p.push_back({QString::fromLatin1(c.coluna).toLower(), r.texto(QString::fromLatin1(c.coluna))});
    p.push_back({QStringLiteral("mmaa"), r.texto(QStringLiteral("MMAA"))});
    return p;
}

} // namespace

// The callbacks capture nothing and read only constants of this file, so the returned definition
// can be copied and used long after this call has ended.
RegistryDef registroDespesasExercicioAnterior()
{
    RegistryDef d;
    d.classe = QStringLiteral("TFrmCadDesAnt");
    d.caption = kCaptionDespesasAnteriores;
    d.abaLista = QStringLiteral("Despesas");
    d.abaManutencao = kAbaManutencaoAnterior;
    d.notaObrigatoria = kNotaObrigatoriaAnterior;
    d.tabela = QStringLiteral("TBDESPESAEXERCANT");
    d.dataset = QStringLiteral("cdsTBDespesaExercAnt");
    d.modulo = [] { return std::shared_ptr<db::DataModule>(TdmRREOeRGF::criar()); };
    d.codigo = QStringLiteral("ORGAO");
    d.descricao = QStringLiteral("VALOR");
    d.larguraCodigo = 5;
    d.codigoDigitos = true;
    d.rotuloBuscaCodigo.clear();
    d.carimbos = false;
    d.cancelar = true;
    d.sqlLista = kSqlListaDespesas;
    // The whole key is tested with its own message (confirmar); the key is
    // the table's primary key, so the database refuses a row saved meanwhile.
    d.sqlDuplicado = QStringLiteral("select 0 from RDB$DATABASE");
    d.incluirRecarrega = false;
    d.alterarRecarrega = false;
    d.perguntaGravacao = kMsgConfirmaGravacaoDespesaAnt;
    d.msgInvalido = kMsgInformacoesIncompletas;
    d.msgRecusa = kMsgRegistroReferenciado;
    d.aposRecusa = RegistryDef::AposRecusa::SoMensagem;

    d.buscas = {{QStringLiteral("edBuscaMMAA"),
                 QStringLiteral("MMAA:"),
                 10,
                 true,
                 false,
                 {},
                 [](Registry& r, const QString& t) { buscarContendo(r, kSqlPorMes, t); }},
                {QStringLiteral("edBuscaAcao"),
                 QStringLiteral("Ação:"),
                 10,
                 true,
                 false,
                 {},
                 [](Registry& r, const QString& t) { buscarContendo(r, kSqlPorAcao, t); }}};

    d.grade = {{"ORGAO", "Órgão", {}},
               {"FUNCAO", "Função", {}},
               {"SUBFUNCAO", "Sub Função", {}},
               {"PROGRAMA", "Programa", {}},
               {"ACAO", "Ação", {}},
               {"NDESP", "Nat. Desp.", {}},
               {"FONTE", "Fonte", {}},
               {"MMAA", "MMAA", {}},
               {"VALOR", "Valor Emp.", "#,##0.00"},
               {"VALOR_LIQ", "Valor Liq.", "#,##0.00"},
               {"VALOR_PG", "Valor Pago", "#,##0.00"}};

    // One pass gives two inputs on the same column, first the box for typing the code and then the
    // drop-down that shows its description, so the screen follows the order of kClassificacao.
    for (const auto& c : kClassificacao) {
        const QString coluna = QString::fromLatin1(c.coluna);
        const QString rotulo = QString::fromUtf8(c.rotulo);
        CampoRegistro codigo = campoAnterior(coluna, rotulo, Entrada::Digitos, c.tamanho);
        // The mask has ten digit places, the same as the size in kClassificacao, and groups them
        // by level: 3190110100 reads 3.1.90.11.01.00.
        if (coluna == u"NDESP") {
            codigo.entrada = Entrada::Mascara;
            codigo.mascara = QStringLiteral("9.9.99.99.99.99");
        }
        d.campos.push_back(codigo);
        d.campos.push_back(listaAnterior(coluna, rotulo, QString::fromLatin1(c.dataset)));
    }
    d.campos.push_back(campoAnterior(QStringLiteral("MMAA"), QStringLiteral("MMAA:*"), Entrada::Digitos, 6));
    d.campos.push_back(campoAnterior(QStringLiteral("VALOR"), QStringLiteral("Valor Emp:"), Entrada::Dinheiro));
    d.campos.push_back(campoAnterior(QStringLiteral("VALOR_LIQ"), QStringLiteral("Valor Liq:"), Entrada::Dinheiro));
    d.campos.push_back(campoAnterior(QStringLiteral("VALOR_PG"), QStringLiteral("Valor Pago:"), Entrada::Dinheiro));
    d.focoInclusao = QStringLiteral("ORGAO");
    d.focoAlteracao = QStringLiteral("VALOR");

    d.aoAbrir = [](Registry& r) {
        for (const auto& c : kClassificacao) {
            db::Dataset& lista = r.lista(QString::fromLatin1(c.dataset));
            // The fonte list is the one that depends on a version, so it gets its own SQL and
            // parameter. Old parameters are cleared first, so that only versao is bound when the
            // query runs.
            if (QLatin1String(c.dataset) == QLatin1String("cdsTBFonte")) {
                lista.close();
                lista.clearParams();
                lista.setParam(QStringLiteral("versao"), ctx().VersaoFonte.toInt());
                lista.reopen(kSqlFontesAtivas);
            } else {
                // Closing first makes a list that was already open read its rows again.
                lista.close();
                lista.open();
            }
        }
    };
    // Undoes aoAbrir: cdsTBFonte had its SQL replaced and a parameter bound, and without the
    // restore a later use of that dataset would start from this window's query. The same steps run
    // for the other lists, where the SQL was not changed here.
    d.aoFechar = [](Registry& r) {
        for (const auto& c : kClassificacao) {
            db::Dataset& lista = r.lista(QString::fromLatin1(c.dataset));
            lista.close();
            lista.clearParams();
            lista.restoreDefaultCommandText();
        }
    };
    d.aoIncluir = [](Registry& r) { chavesDespesaHabilitadas(r, true); };
    d.aoAlterar = [](Registry& r) { chavesDespesaHabilitadas(r, false); };
    // Leaving the month with fewer than six characters, even empty, only shows the message; the
    // text stays as typed, and it is valido that refuses the row.
    d.aoSair[QStringLiteral("MMAA")] = [](Registry& r) {
        if (r.texto(QStringLiteral("MMAA")).size() < 6)
            ui().error(kMsgDigiteSeisDigitos);
    };
    // VALOR must be filled in, but zero is accepted because the test is for null. VALOR_LIQ and
    // VALOR_PG are not tested and may stay empty.
    d.valido = [](Registry& r) {
        for (const auto& c : kClassificacao)
            if (r.texto(QString::fromLatin1(c.coluna)).isEmpty())
                return false;
        return !r.valor(QStringLiteral("VALOR")).isNull() && r.texto(QStringLiteral("MMAA")).size() == 6;
    };
    d.confirmar = [](Registry& r) {
        // The mode is tested first, so an edit does not reach the query; there the count would
        // include the row being edited and block its own save. For a new row, a count of 0 lets
        // the save go on.
        if (r.modo() != Registry::Modo::Inclusao || r.banco().value(kSqlDespesaDuplicada, chave(r)).asInteger() == 0)
            return true;
        ui().message(kCaptionSistema,
                     kMsgDespesaAntJaCadastrada + r.texto(QStringLiteral("ORGAO")) + u'/' +
                         r.texto(QStringLiteral("MMAA")),
                     MsgIcon::Information);
        // The operator has to change the key to continue, so the focus returns to its first input.
        r.focar(QStringLiteral("ORGAO"));
        return false;
    };
    d.depoisGravar = [](Registry& r) { r.recarregar(); };
    return d;
}

} // namespace tavrin
