#pragma once
// The framework service that holds the currencies of the current content.
// Unknown ids are logged ("Currency id: {0} not found") and answered with
// none, 0 or no change; nothing here throws.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "economy/ICurrency.h"
#include "idle/IService.h"

namespace Ticwork {

class ICurrencyManager : public IService {
public:
    using CurrencyList = std::vector<std::shared_ptr<ICurrency>>;

    virtual std::shared_ptr<ICurrency> GetCurrency(const std::string& id) const = 0;
    // Every registered currency, in registration order.
    virtual CurrencyList GetAllCurrencies() const = 0;
    virtual CurrencyList GetCurrenciesWithTag(const std::string& tagId) const = 0;
    virtual CurrencyList GetCurrenciesWithAllTags(const std::vector<std::string>& tagIds) const = 0;
    virtual CurrencyList GetCurrenciesWithAnyTag(const std::vector<std::string>& tagIds) const = 0;
    virtual CurrencyList GetAllCurrenciesWithAvailability(bool availability) const = 0;

    virtual double GetCurrencyAmount(const std::string& id) const = 0;
    virtual void AddCurrencyAmount(const std::string& id, double amount) = 0;
    virtual double ValidateAddCurrencyAmount(const std::string& id, double amount) = 0;
    virtual void RemoveCurrencyAmount(const std::string& id, double amount) = 0;
    virtual double ValidateRemoveCurrencyAmount(const std::string& id, double amount) = 0;
    virtual void SetCurrencyAmount(const std::string& id, double amount) = 0;
    virtual bool HasCurrencyAmount(const std::string& id, double amount) const = 0;

    virtual std::string ReplaceTagWithCurrency(const std::string& sourceString) const = 0;
    virtual std::string LocalizeCurrency(const std::string& currencyId) const = 0;

    // The registered currency as a T; none (with a logged invalid-cast
    // message) when it is registered but is not a T.
    template <class T>
    std::shared_ptr<T> GetCurrency(const std::string& id) const {
        std::shared_ptr<ICurrency> currency = GetCurrency(id);
        if (!currency)
            return nullptr;
        if (auto typed = std::dynamic_pointer_cast<T>(currency))
            return typed;
        LogInvalidCast(*currency, Engine::Types::Of<T>());
        return nullptr;
    }

    // The registered currencies that are T and satisfy the predicate, in
    // registration order.
    template <class T>
    std::vector<std::shared_ptr<T>> GetAllCurrencies(const std::function<bool(const T&)>& predicate) const {
        std::vector<std::shared_ptr<T>> result;
        for (const std::shared_ptr<ICurrency>& currency : GetAllCurrencies()) {
            auto typed = std::dynamic_pointer_cast<T>(currency);
            if (typed && (!predicate || predicate(*typed)))
                result.push_back(std::move(typed));
        }
        return result;
    }
    template <class T>
    std::vector<std::shared_ptr<T>> GetAllCurrencies() const {
        return GetAllCurrencies<T>(std::function<bool(const T&)>());
    }

protected:
    // Logs "Cannot cast from source type: <class> to return type: <T>".
    virtual void LogInvalidCast(const ICurrency& currency, Engine::TypeId requested) const = 0;
};
ENGINE_INTERFACE(ICurrencyManager, IService);

} // namespace Ticwork
