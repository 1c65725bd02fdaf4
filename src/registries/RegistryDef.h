#pragma once
// The declaration of a table registry: which table and dataset it edits, its
// key, its captions, its list and search SQL, the inputs of its maintenance
// tab, its grid columns, its refusal text and the small hooks of behaviour
// of its own. One Registry (registries/Registry.h) runs every declaration;
// one RegistryForm shows any of them.
//
//   RegistryDef d;  d.classe = "TFuncaoNovo"; d.tabela = "TBFUNCAO"; ...
//   d.valido = [](Registry& r) { return r.texto("CODIGO").size() == 2; };
#include "core/Mensagens.h"
#include "db/DataModule.h"
#include "db/Database.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace tavrin {

class Registry;

// Messages shared by every registry.
inline const QString kMsgConfirmaDelecaoRegistro = QStringLiteral("Confirma a Deleção ?");
inline const QString kMsgCodigoJaCadastrado = QStringLiteral("Código já Cadastrado no Sistema...");
inline const QString kMsgCodigoNaoCadastrado = QStringLiteral("Código não cadastrado no Sistema!");
// A pick window answered a code the input's list does not offer.
inline QString msgCodigoForaDaLista(const QString& codigo, const QString& rotulo)
{
    return QStringLiteral("O código ") + codigo + QStringLiteral(" não está na lista de \"") + rotulo +
           QStringLiteral("\".");
}

// How an input of the maintenance tab is drawn and bound.
enum class Entrada {
    Texto,     // plain line edit
    Maiuscula, // line edit turning what is typed to upper case
    Digitos,   // digits only
    Mascara,   // masked edit (CampoRegistro::mascara), stored without literals
    Memo,      // multi-line text
    Dinheiro,  // "#,##0.00"
    Data,      // dd/MM/yyyy
    Radio,     // options; the column takes valores[i]
    Lista,     // drop-down of textos; the column takes valores[i]
    Lookup,    // drop-down over another dataset (lookupDataset, lookupChave, lookupTexto)
    Marca,     // check box; the column takes valores[0] checked, valores[1] cleared
    Opcao,     // check box of the form not bound to a column (Registry::marcado)
    Leitura,   // read-only label (Registry::rotulo of the name)
};

struct CampoRegistro {
    QString nome; // the column, or the control's own name for Opcao and Leitura
    QString rotulo;
    Entrada entrada = Entrada::Texto;
    int tamanho = 0; // characters typed at most (0: the column's)
    QString mascara;
    QStringList textos, valores;
    QString lookupDataset, lookupChave, lookupTexto;
    bool semQuebra = false;       // drops line feeds and '|'
    bool lookupComCodigo = false; // a Lookup lists "code - text"
    QString nota;                 // a fixed note shown beside the input
    QString grupo;                // the box the field sits in with its neighbours of the same box ("" none)
    // A Lookup: F1 in it opens this pick window (its class name); the code
    // the window leaves in CodigosSelecionados goes in (Registry::escolherNaLista).
    QString janelaF1;
    // A Digitos integer shown with this many digits, zeros at the left, as
    // the list shows it ("0004"); 0: as it is.
    int zeros = 0;
    // The save refuses the record without it: the window marks the field
    // required (its caption must end in "*", which the layout check asserts).
    bool obrigatorio = false;
};

// A field with its column, caption, kind and length (0: the column's).
inline CampoRegistro campoRegistro(const QString& nome, const QString& rotulo, Entrada e, int tamanho = 0)
{
    CampoRegistro c;
    c.nome = nome;
    c.rotulo = rotulo;
    c.entrada = e;
    c.tamanho = tamanho;
    return c;
}

struct ColunaGrade {
    QString coluna, rotulo, formato;
};

// A button of the registry's own (list or maintenance tab).
struct BotaoRegistro {
    QString nome, texto;
    bool naLista = true;
    std::function<void(Registry&)> acao;
};

// A search box of the list tab of the registry's own: what is typed goes to
// `acao`, at each change (aoDigitar) or on Enter and on its button.
struct BuscaRegistro {
    QString nome;   // the box's object name; Registry::textoBusca reads it
    QString rotulo; // its caption
    int tamanho = 10;
    bool digitos = true; // only 0 to 9
    bool aoDigitar = false;
    QString botao; // the button's caption ("" a search icon)
    std::function<void(Registry&, const QString& texto)> acao;
};

// A grid of child rows on the maintenance tab.
struct GradeFilha {
    QString titulo;
    QString dataset;
    std::vector<ColunaGrade> colunas;
    std::vector<BotaoRegistro> botoes;
};

struct RegistryDef {
    enum class AposRecusa { RecarregarLocalizar, Recarregar, SoMensagem };

    QString classe;                                                         // the form's class name (TFuncaoNovo)
    QString caption;                                                        // window caption
    QString abaLista;                                                       // caption of the list tab
    QString abaManutencao = QStringLiteral("Manutenção");                   // caption of the record tab
    QString notaObrigatoria = QStringLiteral("* Informações Obrigatorias"); // under the record's fields
    QString tabela;                                                         // table written back
    QString dataset;                                                        // dataset of DMCadastro (or of `modulo`)
    // The data module holding `dataset` when it is not DMCadastro's or DMExe's
    // (held by the Registry while it lives).
    std::function<std::shared_ptr<db::DataModule>()> modulo;
    QString codigo = QStringLiteral("CODIGO");
    QString descricao = QStringLiteral("DESCR");
    int larguraCodigo = 0; // characters of a text code; the code search acts on this many
    bool codigoInteiro = false;
    bool buscaQualquerTamanho = false; // the code search acts on any non-empty text
    bool codigoDigitos = false;
    QString mascaraCodigo;
    // Caption of the code search ("": the list tab has no code search).
    QString rotuloBuscaCodigo = QStringLiteral("Por Código");
    bool carimbos = true;      // OPERADOR and DATACAD at every save
    bool somenteLista = false; // include, alter and delete disabled
    bool semQuebra = false;    // the form drops line feeds and '|'
    bool cancelar = false;     // the maintenance tab leaves by "&Cancelar" (not "&Sair")

    QString sqlLista;             // full ordered list
    QString sqlBusca;             // prefix search by description, ":texto"
    QString sqlDuplicado;         // rows with the typed key, ":codigo"
    QString sqlBuscaCodigo;       // when set, the code search filters while typing (":texto" prefix)
    bool incluirRecarrega = true; // "&Incluir" reloads the list first
    bool alterarRecarrega = true; // "&Alterar" reloads the list and locates the code
    // Extra bound parameters of the three texts above (version, managing unit).
    std::function<db::Params(Registry&)> parametros;

    QString msgRecusa;
    QString captionRecusa = QStringLiteral("Atenção");
    QString perguntaExclusao = kMsgConfirmaDelecaoRegistro;
    QString perguntaGravacao = kMsgConfirmarGravacao;
    QString msgDuplicado = kMsgCodigoJaCadastrado;
    QString msgCodigoAusente = kMsgCodigoNaoCadastrado;
    QString msgGravacaoRecusada; // a save the database refuses ("": the database's own text)
    QString msgInvalido = kMsgInformacoesInvalidas;
    AposRecusa aposRecusa = AposRecusa::RecarregarLocalizar;

    std::vector<ColunaGrade> grade;
    std::vector<CampoRegistro> campos;
    std::vector<BotaoRegistro> botoes;
    std::vector<BuscaRegistro> buscas;
    std::vector<GradeFilha> filhas;
    // The input focused after "&Incluir" and "&Alterar" ("" the code, then the description).
    QString focoInclusao, focoAlteracao;

    // Hooks; every one is optional.
    std::function<void(Registry&)> aoAbrir, aoFechar;
    std::function<void(Registry&)> aoIncluir, aoAlterar;          // the row already inserted / in edit
    std::function<int(Registry&)> proximoCodigo;                  // proposed code of a new row
    std::function<bool(Registry&)> valido;                        // may show messages of its own
    std::function<bool(Registry&)> confirmar;                     // after the save question; false: stop
    std::function<void(Registry&)> antesGravar;                   // after the question, before the post
    std::function<void(Registry&, db::Transaction&)> gravarJunto; // in the save's transaction
    std::function<void(Registry&)> depoisGravar;
    std::function<bool(Registry&)> podeSair;                       // "&Sair" of the maintenance tab
    std::function<bool(Registry&)> antesExcluir;                   // false: stop, ask nothing
    std::function<void(Registry&, db::Transaction&)> excluirJunto; // before the row, same transaction
    std::map<QString, std::function<void(Registry&)>> aoSair;      // leaving an input (by name)
    // The save rules (registries/RegrasCadastros) after whose own message the
    // window refuses naming the rule's field as well.
    QStringList regrasComRecusa;
    // A note said under a save rule's refusal of a column (what to do when
    // its list has nothing to pick); "" none.
    std::function<QString(Registry&, const QString& coluna)> notaRecusaRegra;
};

} // namespace tavrin
