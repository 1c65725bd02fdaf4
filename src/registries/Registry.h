#pragma once
// Runs one table registry (RegistryDef): the list and its searches, insert
// and alter modes, the save with its validity test, question, duplicate test
// and stamps, and the delete with the registry's refusal text. Save and
// delete each run in one transaction with bound parameters.
//
//   Registry r(funcoes());  r.abrir();
//   r.incluir(); r.definir("CODIGO", "04"); r.definir("DESCR", "ADMINISTRACAO"); r.gravar();
#include "registries/RegistryDef.h"
#include "db/Dataset.h"
#include "registries/RegrasGravacao.h"

#include <QMap>
#include <QSet>
#include <memory>

namespace tavrin {

class TDMCadastro;
class TDMExe;
class TdmEmpresa;

class Registry {
public:
    enum class Modo { Lista = 0, Inclusao = 1, Alteracao = 2 };

    explicit Registry(RegistryDef def);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    const RegistryDef& def() const { return def_; }
    db::Dataset& dados() const { return *ds_; }
    db::Database& banco() const { return ds_->database() ? *ds_->database() : *banco_; }
    // A dataset of DMCadastro, DMExe or dmEmpresa by name (lists of the inputs, child grids).
    db::Dataset& lista(const QString& nome) const;
    TDMCadastro& cadastro() const { return *cad_; }
    Modo modo() const { return modo_; }
    void definirModo(Modo m) { modo_ = m; }

    // Show: the ordered list, the list tab.
    void abrir();
    // Close: the dataset back to its default SQL.
    void fechar();
    void recarregar(); // the full ordered list
    bool incluir();
    bool alterar();                          // false on an empty list
    bool gravar();                           // true when saved
    bool sair();                             // "&Sair" of the maintenance tab; false: stays
    bool excluir();                          // true when deleted
    bool buscarCodigo(const QString& texto); // the code search button
    void buscarDescricao(const QString& texto);
    void sairCampo(const QString& nome);

    // The current row.
    QString texto(const QString& coluna) const;
    db::Value valor(const QString& coluna) const;
    void definir(const QString& coluna, const db::Value& v);
    bool editando() const;
    // The code a pick window answered for a Lookup input: its list is read
    // again and the column takes the code when the list holds it; otherwise
    // the message naming the code and the input, and false. An empty answer
    // changes nothing.
    bool escolherNaLista(const QString& campo, const QString& codigo);

    // Check boxes of the form not bound to a column, and enabled inputs.
    bool marcado(const QString& nome) const { return marcas_.value(nome); }
    void marcar(const QString& nome, bool sim);
    bool habilitado(const QString& nome) const { return !desabilitados_.contains(nome); }
    void habilitar(const QString& nome, bool sim);
    // An input shown with its caption, or hidden with it.
    bool visivel(const QString& nome) const { return !ocultos_.contains(nome); }
    void mostrarCampo(const QString& nome, bool sim);
    // Texts of read-only labels (Entrada::Leitura).
    QString rotulo(const QString& nome) const { return rotulos_.value(nome); }
    void definirRotulo(const QString& nome, const QString& t) { rotulos_[nome] = t; }
    // The texts of the list tab's own search boxes (RegistryDef::buscas):
    // the form keeps them here as typed; buscar runs the box's search.
    QString textoBusca(const QString& nome) const { return textosBusca_.value(nome); }
    void definirTextoBusca(const QString& nome, const QString& t) { textosBusca_[nome] = t; }
    void buscar(const QString& nome);
    // The input that should take the focus ("" none); the form reads it after
    // each operation and moves the cursor there once. An exit hook starts
    // with none: only a refusal (focar) calls the cursor back.
    QString foco() const { return foco_; }
    void focar(const QString& nome) { foco_ = nome; }
    // Called by the definition's `valido` hook: the save is refused for
    // this input. The refusal names its caption ("Campo: ...") and the
    // cursor goes there; `nota`, when given, follows on a line of its own
    // (what to register first, say).
    void recusar(const QString& nome, const QString& nota = {})
    {
        recusado_ = nome;
        notaRecusa_ = nota;
    }

    // Reopens the dataset with a text and parameters (the definition's extra ones added).
    void reabrir(const QString& sql, db::Params params = {});
    db::Params parametros();
    // Labels the columns of an open dataset for its grid: only `colunas` visible.
    static void rotularColunas(db::Dataset& ds, const std::vector<ColunaGrade>& colunas);
    // Locates a code in the list (text codes compared without trailing blanks).
    bool localizar(const db::Value& codigo);
    // The form: opens a child window by its class name (modal), then returns.
    std::function<void(const QString& classe)> abrirJanela;
    // The form: re-reads modes, enabled inputs and the focus.
    std::function<void()> aoMudar;
    void avisar()
    {
        if (aoMudar)
            aoMudar();
    }

private:
    bool duplicado();

    RegistryDef def_;
    std::shared_ptr<TDMCadastro> cad_;
    mutable std::shared_ptr<TdmEmpresa> emp_;
    mutable std::shared_ptr<TDMExe> exe_;
    std::shared_ptr<db::DataModule> modulo_;
    db::Dataset* ds_ = nullptr;
    db::Database* banco_ = nullptr;
    Modo modo_ = Modo::Lista;
    QString codigoAlterado_;
    QMap<QString, bool> marcas_;
    QMap<QString, bool> desabilitados_;
    QSet<QString> ocultos_;
    QMap<QString, QString> rotulos_;
    QMap<QString, QString> textosBusca_;
    QString foco_;
    QString recusado_, notaRecusa_;
    // A save rule refused the row: its message (and the note the registry
    // adds), the window's own refusal after it where the registry says so,
    // the cursor to the field.
    void recusarPelaRegra(const regras::FalhaRegra& falha);
};

// Today's date and the operator's CPF in OPERADOR/DATACAD (when the table has them).
void carimbar(Registry& r, bool data = true);

} // namespace tavrin
